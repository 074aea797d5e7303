#include "ui/shell/CHexEdit.h"

#include "ui/shell/HexCodec.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ShellContext.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

namespace {

constexpr int kUnlimitedLength = 32767; // a line edit's own default limit

bool IsCtrlHeld(const QKeyEvent *event, bool ctrlDown) {
    return ctrlDown || (event->modifiers() & Qt::ControlModifier);
}

// The one character a key types, or a null QChar for keys that type nothing
// or more than one character.
QChar TypedChar(const QKeyEvent *event) {
    const QString text = event->text();
    return text.size() == 1 ? text.front() : QChar();
}

} // namespace

CHexEdit::CHexEdit(QWidget *parent) : QLineEdit(parent) {
    // Input methods would bypass the key filter and could compose any text.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // A dropped text would too; pasting is the way to bring text in.
    setAcceptDrops(false);
}

void CHexEdit::SetByteLimit(int bytes) {
    // No positive capacity means no limit of our own, as with a plain edit.
    setMaxLength(bytes > 0 ? 2 * bytes : kUnlimitedLength);
}

int CHexEdit::GetByteLimit() const { return (maxLength() + 1) / 2; }

int CHexEdit::GetByteCount() const { return static_cast<int>(text().size() / 2); }

QByteArray CHexEdit::GetBytes() const { return HexToBytes(text()); }

void CHexEdit::SetBytes(const unsigned char *bytes, int length) { setText(BytesToHex(bytes, length)); }

void CHexEdit::SetBytes(const QByteArray &bytes) { setText(BytesToHex(bytes)); }

void CHexEdit::SetInt32(int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    const unsigned char bytes[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                                    static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
    SetBytes(bytes, 4);
}

void CHexEdit::SetLocked(bool locked) { m_bLocked = locked; }

// Pasted text bypasses the key filter: it comes in only as hex digits, the
// separators people write between bytes dropped, or not at all.
void CHexEdit::PasteText(const QString &text) {
    if (m_bLocked || isReadOnly()) return;
    const std::optional<QString> digits = HexDigitsOf(text);
    if (!digits) {
        if (m_context) m_context->ReportRefusedInput(this, m_context->Msg(MsgId::PasteNotHex));
        return;
    }
    const qsizetype lengthAfter = this->text().size() - selectedText().size() + digits->size();
    if (lengthAfter > maxLength()) {
        if (m_context) m_context->ReportRefusedInput(this, m_context->Msg(MsgId::PasteTooLong));
        return;
    }
    insert(*digits);
}

void CHexEdit::Paste() { PasteText(QGuiApplication::clipboard()->text()); }

void CHexEdit::keyPressEvent(QKeyEvent *event) {
    if (event->matches(QKeySequence::Paste)) {
        Paste();
        event->accept();
        return;
    }
    const int key = event->key();
    if (key == Qt::Key_Control) m_bCtrlDown = true;
    // Caret movement and every Ctrl combination (copy, paste, undo, select
    // all) keep their ordinary meaning, even in a locked field.
    if (key == Qt::Key_Control || key == Qt::Key_Left || key == Qt::Key_Right
        || IsCtrlHeld(event, m_bCtrlDown)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (!m_bLocked) {
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        const QChar c = TypedChar(event);
        if (IsHexDigit(c)) {
            // Letters are typed in capitals whatever the case pressed, as
            // read bytes are shown.
            QKeyEvent upper(event->type(), key, event->modifiers() & ~Qt::ShiftModifier,
                            QString(c.toUpper()), event->isAutoRepeat(), event->count());
            QLineEdit::keyPressEvent(&upper);
            return;
        }
    }
    event->accept(); // discarded: Home, End, Up, Down, function keys, other characters
}

void CHexEdit::keyReleaseEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Control) m_bCtrlDown = false;
    QLineEdit::keyReleaseEvent(event);
}

// The menu's Paste goes through the same rule as Ctrl+V.
void CHexEdit::contextMenuEvent(QContextMenuEvent *event) {
    QMenu *menu = createStandardContextMenu();
    for (QAction *action : menu->actions()) {
        if (action->objectName() != QLatin1String("edit-paste")) continue;
        action->disconnect();
        connect(action, &QAction::triggered, this, &CHexEdit::Paste);
    }
    menu->exec(event->globalPos());
    delete menu;
}

// The middle button pastes the selection of the desktop, by the same rule.
void CHexEdit::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        PasteText(QGuiApplication::clipboard()->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}
