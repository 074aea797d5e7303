#include "ui/shell/CHexView.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextCursor>

#include <algorithm>

namespace {

bool IsHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool IsArrowKey(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

CHexView::CHexView(QWidget *parent) : QPlainTextEdit(parent) {
    // Read-only to the default processing: the text changes only through
    // our own overtyping; the caret still moves by keyboard and mouse.
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setUndoRedoEnabled(false);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

void CHexView::SetGeometry(int rowsPerPage, int bytesPerRow) { m_image.SetGeometry(rowsPerPage, bytesPerRow); }

void CHexView::SetBold(bool bold) {
    m_bBold = bold;
    if (!bold) return;
    QFont boldFont = font();
    boldFont.setBold(true);
    setFont(boldFont);
}

void CHexView::LoadBytes(const unsigned char *bytes, int length) {
    LoadBytes(bytes != nullptr && length > 0
                  ? QByteArray(reinterpret_cast<const char *>(bytes), length)
                  : QByteArray());
}

void CHexView::LoadBytes(const QByteArray &bytes) {
    m_image.Load(bytes);
    ShowPage();
}

void CHexView::ShowPage() { setPlainText(m_image.PageText()); }

void CHexView::GoToPage(int index) {
    const int caret = CaretPosition();
    if (!m_image.SetPage(index)) return;
    ShowPage();
    MoveCaretTo(caret);
}

void CHexView::ZeroAll() {
    m_image.ZeroAll();
    ShowPage();
}

void CHexView::keyPressEvent(QKeyEvent *event) {
    event->accept();
    const int key = event->key();
    const QString text = event->text();
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (!command && text.size() == 1 && IsHexDigit(text.front())) {
        TypeDigit(text.front());
    } else if (IsArrowKey(key)) {
        QPlainTextEdit::keyPressEvent(event);
    } else if (key == Qt::Key_Backspace) {
        // Backspace only steps back: the image keeps its length.
        if (CaretPosition() > 0) MoveCaretTo(CaretPosition() - 1);
    }
}

void CHexView::mouseReleaseEvent(QMouseEvent *event) {
    QPlainTextEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) return;
    MoveCaretTo(cursor.selectionEnd());
}

void CHexView::TypeDigit(QChar digit) {
    const int caret = CaretPosition();
    if (caret >= m_image.PageChars()) return;
    const int pos = m_image.Page() * m_image.PageChars() + caret;
    if (m_image.IsSeparator(pos)) {
        MoveCaretTo(caret + 1);
        return;
    }
    if (!m_image.Overtype(pos, digit)) return;
    ShowPage();
    MoveCaretTo(m_image.IsSeparator(pos + 1) ? caret + 2 : caret + 1);
}

void CHexView::MoveCaretTo(int position) {
    QTextCursor cursor = textCursor();
    cursor.setPosition(std::clamp(position, 0, static_cast<int>(document()->characterCount() - 1)));
    setTextCursor(cursor);
}
