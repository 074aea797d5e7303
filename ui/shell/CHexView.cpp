#include "ui/shell/CHexView.h"

#include "ui/shell/HexCodec.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ShellContext.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTextCursor>

#include <algorithm>

namespace {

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
    Follow();
}

void CHexView::Attach(CCardMemory &memory) {
    m_image.Attach(memory);
    Follow();
    ShowPage();
}

// A change made elsewhere (a panel's read, a loaded image) shows at once,
// the caret where it stood.
void CHexView::Follow() {
    m_subscription = m_image.Memory().subscribe([this](CCardMemory::Range) {
        if (m_bQuiet) return;
        const int caret = CaretPosition();
        ShowPage();
        MoveCaretTo(caret);
    });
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
    {
        const QScopedValueRollback quiet(m_bQuiet, true);
        m_image.Load(bytes);
    }
    ShowPage();
}

void CHexView::RestoreImage(const CHexImage &image, int caret) {
    {
        const QScopedValueRollback quiet(m_bQuiet, true);
        m_image = image;
    }
    ShowPage();
    MoveCaretTo(caret);
}

void CHexView::ShowPage() {
    setPlainText(m_bPagesOnly ? m_image.PageText().left(m_image.PageChars()) : m_image.PageText());
}

void CHexView::ShowPagesOnly(QScrollBar *pageBar) {
    m_bPagesOnly = true;
    m_pageBar = pageBar;
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A page fits the view; should the font leave a line half shown, the
    // caret moving there must not shift the rows under their labels either.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value != 0) verticalScrollBar()->setValue(0);
    });
    ShowPage();
}

void CHexView::wheelEvent(QWheelEvent *event) {
    if (!m_bPagesOnly) {
        QPlainTextEdit::wheelEvent(event);
        return;
    }
    event->accept();
    constexpr int kNotch = 120;
    m_wheelRemainder += event->angleDelta().y();
    const int notches = m_wheelRemainder / kNotch;
    m_wheelRemainder -= notches * kNotch;
    // Turning the wheel towards the operator shows the next page.
    if (m_pageBar && notches != 0) m_pageBar->setValue(m_pageBar->value() - notches);
}

QRect CHexView::RowRect(int row) const {
    QTextCursor cursor(document());
    const int position = 3 * m_image.BytesPerRow() * row;
    cursor.setPosition(std::clamp(position, 0, static_cast<int>(document()->characterCount() - 1)));
    const QRect caret = cursorRect(cursor);
    const QWidget *labelled = parentWidget() ? parentWidget() : this;
    const QPoint top = viewport()->mapTo(labelled, QPoint(0, caret.top()));
    return QRect(geometry().left(), top.y(), width(), caret.height());
}

void CHexView::GoToPage(int index) {
    const int caret = CaretPosition();
    if (!m_image.SetPage(index)) return;
    ShowPage();
    MoveCaretTo(caret);
}

void CHexView::ZeroAll() {
    {
        const QScopedValueRollback quiet(m_bQuiet, true);
        m_image.ZeroAll();
    }
    ShowPage();
}

void CHexView::keyPressEvent(QKeyEvent *event) {
    event->accept();
    if (event->matches(QKeySequence::Paste)) {
        PasteText(QGuiApplication::clipboard()->text());
        return;
    }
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
    {
        const QScopedValueRollback quiet(m_bQuiet, true);
        if (!m_image.Overtype(pos, digit)) return;
    }
    ShowPage();
    MoveCaretTo(m_image.IsSeparator(pos + 1) ? caret + 2 : caret + 1);
}

// The digits overtype the image from the caret on, as if typed one by one,
// stepping over the separators; a paste that does not fit in the rest of
// the page is refused whole, as is anything but hex.
void CHexView::PasteText(const QString &text) {
    const std::optional<QString> digits = HexDigitsOf(text);
    if (!digits) {
        if (m_context) m_context->ReportRefusedInput(this, m_context->Msg(MsgId::PasteNotHex));
        return;
    }
    if (digits->size() > DigitsFromCaretToPageEnd()) {
        if (m_context) m_context->ReportRefusedInput(this, m_context->Msg(MsgId::PasteTooLong));
        return;
    }
    for (QChar digit : *digits) {
        if (m_image.IsSeparator(m_image.Page() * m_image.PageChars() + CaretPosition())) MoveCaretTo(CaretPosition() + 1);
        TypeDigit(digit);
    }
}

int CHexView::DigitsFromCaretToPageEnd() const {
    const int pageStart = m_image.Page() * m_image.PageChars();
    const int end = std::min(m_image.PageChars(), m_image.TextSize() - pageStart);
    int digits = 0;
    for (int p = CaretPosition(); p < end; ++p)
        if (!m_image.IsSeparator(pageStart + p)) ++digits;
    return digits;
}

void CHexView::MoveCaretTo(int position) {
    QTextCursor cursor = textCursor();
    cursor.setPosition(std::clamp(position, 0, static_cast<int>(document()->characterCount() - 1)));
    setTextCursor(cursor);
}
