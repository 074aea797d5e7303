// CTipWindow: the small window in which a result list shows one of its lines
// whole. Long lines are broken every 60 characters; the window is sized to
// the text, a topmost tool window that never takes the focus.
#pragma once

#include <QStringList>
#include <QWidget>

class CTipWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCharsPerLine = 60;
    static constexpr int kTextIndent = 6;

    explicit CTipWindow(QWidget *owner);

    // The text in lines of at most 60 characters.
    static QStringList BreakLines(const QString &text);
    // Takes the text and the size it needs in this font: the first line's
    // width plus 6, and the lines' height plus 3.
    void SetText(const QString &text, const QFont &font);
    const QStringList &Lines() const { return m_lines; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_lines;
};
