// Typing into a memory view as the operator does: the caret put on a byte
// of the page in view, then hex digits pressed one by one.
#pragma once

#include "ui/shell/CHexView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QString>
#include <QTextCursor>

namespace testing_support {

inline void TypeIntoView(CHexView &view, int byteOnPage, const QString &digits) {
    QTextCursor cursor = view.textCursor();
    cursor.setPosition(3 * byteOnPage);
    view.setTextCursor(cursor);
    for (QChar c : digits) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&view, &press);
    }
}

} // namespace testing_support
