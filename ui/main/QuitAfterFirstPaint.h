// For the start-up benchmark: with TOLVANE_EXIT_AFTER_SHOW=1 the program
// quits as soon as the main window has been painted for the first time,
// printing the window's number of widgets on standard error ("widgets: N").
#pragma once

#include <QObject>

class QWidget;

class QuitAfterFirstPaint : public QObject {
    Q_OBJECT
public:
    // Watches the window when the switch is set; does nothing otherwise.
    explicit QuitAfterFirstPaint(QWidget *window);

    // Called just before the event loop starts: start-up paints the window
    // before there is a loop to quit.
    void ArmForEventLoop();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void QuitWhenPainted();

    bool m_enabled = false;
    bool m_painted = false;
    bool m_loopRunning = false;
};
