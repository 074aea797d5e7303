// The window shown while the start-up connect waits for the reader: the
// splash picture with "设备正在连接中...." in large red letters, centred on
// the screen, topmost, with no caption and no taskbar entry.
#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class CConnectSplash : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 538; // the size of the splash picture
    static constexpr int kHeight = 260;

    // text: what the splash says ("Connecting...").
    explicit CConnectSplash(const QString &text);

    // Shows the window centred on the screen and paints it at once, before
    // the blocking driver call that follows.
    void ShowNow();

    // The splash picture (bitmap 155), drawn once.
    static QPixmap Picture();

protected:
    void paintEvent(QPaintEvent *event) override;
    QString m_text;
};
