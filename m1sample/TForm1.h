// The sample's one window: port and baud rate, card serial, key type and key,
// block number and block data, and the four buttons Find card, Read, Write
// and Halt. Each button runs its reader calls to the end and shows the
// outcome in the result line at the bottom.
#pragma once

#include "m1sample/M1Reader.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace m1sample {

class LabeledEdit;

class TForm1 : public QWidget {
public:
    // initialKey is the text the key field opens with.
    TForm1(M1Reader &reader, const QString &initialKey, QWidget *parent = nullptr);

    void Button1Click(); // Find card: open the port, request, anticollision, select
    void Button2Click(); // Read the chosen block
    void Button3Click(); // Write the chosen block
    void Button4Click(); // Halt the card

    // The port and baud rate the last Find card opened.
    int portInUse() const { return m_port; }
    int baudInUse() const { return m_baud; }

private:
    void buildTitle();
    void buildPortRow();
    void buildKeyRow();
    void buildBlockRow(const QString &initialKey);
    void buildButtons();
    void centreOnDesktop();

    QComboBox *addList(const char *name, const QRect &geometry, const QStringList &items,
                       int selected);
    QLabel *addLabel(const char *name, const QString &text, const QPoint &position);
    LabeledEdit *addLabeledEdit(const char *name, const QString &caption, const QRect &geometry);
    QPushButton *addButton(const char *name, const QString &text, const QRect &geometry);

    unsigned char chosenBlock() const;
    unsigned char chosenKeyType() const;
    bool takeKey(QByteArray &key);
    bool takeBlockData(QByteArray &data);
    bool authenticate(unsigned char block, const QByteArray &key);

    void showInfo(const QString &text);
    void showFailure(const QString &text, int status);

    M1Reader &m_reader;
    int m_port = 0;
    int m_baud = 0;

    QComboBox *m_cb_port = nullptr;
    QComboBox *m_cb_baud = nullptr;
    QComboBox *m_cb_kh = nullptr;
    LabeledEdit *m_le_xlh = nullptr;
    LabeledEdit *m_le_akey = nullptr;
    LabeledEdit *m_le_sj = nullptr;
    QRadioButton *m_keyA = nullptr;
    QLabel *m_lb_info = nullptr;
};

} // namespace m1sample
