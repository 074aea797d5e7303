// Double-clicks a line of a result list as the operator does, through the
// list's viewport, so the list's own nearest-line rule picks the text.
#pragma once

#include "ui/shell/CResultList.h"

#include <QApplication>
#include <QMouseEvent>

namespace testing_support {

inline void DoubleClickRow(CResultList &list, int row) {
    const QPoint at = list.visualItemRect(list.item(row)).center();
    const QPointF global = list.viewport()->mapToGlobal(QPointF(at));
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(at), global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &event);
}

} // namespace testing_support
