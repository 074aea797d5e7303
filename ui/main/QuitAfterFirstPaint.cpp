#include "ui/main/QuitAfterFirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

QuitAfterFirstPaint::QuitAfterFirstPaint(QWidget *window) : QObject(window) {
    if (qEnvironmentVariable("TOLVANE_EXIT_AFTER_SHOW") == QLatin1String("1")) window->installEventFilter(this);
}

// The quit is queued, so the paint in progress (the whole window) completes.
bool QuitAfterFirstPaint::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Paint && !m_quitting) {
        m_quitting = true;
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    }
    return QObject::eventFilter(watched, event);
}
