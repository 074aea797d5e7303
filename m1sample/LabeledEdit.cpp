#include "m1sample/LabeledEdit.h"

#include <QFontMetrics>
#include <QStyle>

#include <algorithm>

namespace m1sample {

LabeledEdit::LabeledEdit(const QString &caption, QWidget *parent)
    : QLineEdit(parent), m_label(new QLabel(caption, parent)) {
    m_label->setBuddy(this);
}

void LabeledEdit::place(const QRect &field) {
    setGeometry(field);
    m_label->adjustSize();
    m_label->move(field.left() - kLabelSpacing - m_label->width(),
                  field.top() + (field.height() - m_label->height()) / 2);
}

void LabeledEdit::fitHexDigits(int count) {
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const QMargins margins = textMargins();
    const int room = width() - 2 * (frame + kTextGap) - margins.left() - margins.right();
    QFont narrowed = font();
    for (int stretch = 100; stretch > kNarrowestStretch; --stretch) {
        narrowed.setStretch(stretch);
        if (widestHexRun(narrowed, count) <= room) break;
    }
    setFont(narrowed);
}

int LabeledEdit::widestHexRun(const QFont &font, int count) {
    const QFontMetrics metrics(font);
    int widest = 0;
    for (QChar digit : QStringLiteral("0123456789ABCDEF"))
        widest = std::max(widest, metrics.horizontalAdvance(QString(count, digit)));
    return widest;
}

} // namespace m1sample
