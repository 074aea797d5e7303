#include "ui/settings/CDisplayOnlyFilter.h"

#include <QEvent>
#include <QMouseEvent>

bool CDisplayOnlyFilter::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return true;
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
