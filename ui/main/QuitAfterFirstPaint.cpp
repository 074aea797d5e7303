#include "ui/main/QuitAfterFirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

QuitAfterFirstPaint::QuitAfterFirstPaint(QWidget *window) : QObject(window) {
    m_enabled = qEnvironmentVariable("TOLVANE_EXIT_AFTER_SHOW") == QLatin1String("1");
    if (m_enabled) window->installEventFilter(this);
}

void QuitAfterFirstPaint::ArmForEventLoop() {
    if (!m_enabled) return;
    QTimer::singleShot(0, this, [this] {
        m_loopRunning = true;
        QuitWhenPainted();
    });
}

bool QuitAfterFirstPaint::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        auto *window = static_cast<QWidget *>(parent());
        std::fprintf(stderr, "widgets: %d\n", int(window->findChildren<QWidget *>().size()) + 1);
        QuitWhenPainted();
    }
    return QObject::eventFilter(watched, event);
}

// Queued, so that the paint in progress (the whole window) completes.
void QuitAfterFirstPaint::QuitWhenPainted() {
    if (m_painted && m_loopRunning) QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
}
