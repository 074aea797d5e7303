#include "ui/shell/CDecimalEdit.h"

#include <QKeyEvent>

namespace {

bool IsLatinLetter(const QString &text) {
    if (text.size() != 1) return false;
    const QChar c = text.front();
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

CDecimalEdit::CDecimalEdit(QWidget *parent) : QLineEdit(parent) {}

void CDecimalEdit::keyPressEvent(QKeyEvent *event) {
    // Letters are dropped so a value field takes digits and a sign; Ctrl
    // combinations are commands, not letters, and keep working.
    if (!(event->modifiers() & Qt::ControlModifier) && IsLatinLetter(event->text())) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
