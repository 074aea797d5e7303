// Typing into a panel's hex view as the operator does, and reading the
// whole image back as bytes (parsed apart from the codec under test).
#pragma once

#include "ui/shell/CHexView.h"

#include <QApplication>
#include <QByteArray>
#include <QKeyEvent>
#include <QTextCursor>

#include <vector>

namespace testing_support {

// Types hex digits starting at the byte with this index on the current page.
inline void TypeAt(CHexView &view, int byteOnPage, const QString &digits) {
    QTextCursor cursor = view.textCursor();
    cursor.setPosition(3 * byteOnPage);
    view.setTextCursor(cursor);
    for (QChar c : digits) {
        QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(&view, &press);
    }
}

inline QByteArray ViewBytes(const CHexView &view) {
    QString text = view.Image().Text();
    text.remove(' ').remove('\n');
    return QByteArray::fromHex(text.toLatin1());
}

inline QByteArray Pattern(int n, int seed = 0) {
    QByteArray bytes(n, '\0');
    for (int i = 0; i < n; ++i) bytes[i] = static_cast<char>((i * 7 + seed) & 0xFF);
    return bytes;
}

} // namespace testing_support

#include <QTextBlock>
#include <QTextLayout>

namespace testing_support {

// Characters on each laid-out line of the view's text, as shown.
inline std::vector<int> ShownLineLengths(CHexView &view) {
    view.window()->show(); // the text is laid out once the view is on screen
    QApplication::processEvents();
    std::vector<int> lengths;
    for (QTextBlock b = view.document()->begin(); b.isValid(); b = b.next())
        for (int i = 0; i < b.layout()->lineCount(); ++i) lengths.push_back(b.layout()->lineAt(i).textLength());
    return lengths;
}

} // namespace testing_support
