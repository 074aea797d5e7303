// For the start-up benchmark: with TOLVANE_EXIT_AFTER_SHOW=1 the program
// quits as soon as the main window has been painted for the first time.
#pragma once

#include <QObject>

class QWidget;

class QuitAfterFirstPaint : public QObject {
    Q_OBJECT
public:
    // Watches the window when the switch is set; does nothing otherwise.
    explicit QuitAfterFirstPaint(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_quitting = false;
};
