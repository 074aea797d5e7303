// The status panel bar along the top of the main window: the serial port,
// the baud rate, the card type and the hint line, each a label and a red
// value field. With a PC/SC reader in use the port's field names the reader
// and the baud rate's field is hidden (a PC/SC reader has no rate). Every field keeps its control id (objectName and the "ctlId"
// property), and Control(id) finds it.
#pragma once

#include <QWidget>

#include <cstdint>
#include <map>

class QLabel;

class CStatusPanelBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPortValue = 1180;
    static constexpr int kBaudValue = 1181;
    static constexpr int kCardTypeValue = 1182;
    static constexpr int kHintValue = 1183;
    static inline const QColor kValueColour{255, 0, 0};

    // The labels in this language (0 Chinese, 1 English).
    explicit CStatusPanelBar(uint32_t language, QWidget *parent = nullptr);

    // The label or value field with this id; nullptr when there is none.
    QLabel *Control(int id) const;
    void SetValueText(int id, const QString &text);
    QString ValueText(int id) const;
    // The serial port and its rate (the labels "Port" and "Baud"), or the
    // PC/SC reader's name (the label "Reader", no rate).
    void ShowPort(int port);
    void ShowReader(const QString &name);
    bool ShowsReader() const { return m_showsReader; }
    // Sets the labels from this language column.
    void ApplyLanguage(uint32_t language);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *AddField(int id, const QString &text, const QColor &colour);
    std::map<int, QLabel *> m_controls;
    bool m_showsReader = false;
    uint32_t m_language;
};
