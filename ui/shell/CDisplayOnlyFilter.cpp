#include "ui/shell/CDisplayOnlyFilter.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

bool CDisplayOnlyFilter::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // Tab and Shift+Tab move the focus on; the box must not keep it.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return QObject::eventFilter(watched, event);
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        // A release on its own cannot toggle the box, but a release whose
        // press was swallowed must not reach it either.
        return static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    default:
        return QObject::eventFilter(watched, event);
    }
}
