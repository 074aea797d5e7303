#include "ui/shell/CGroupFrame.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

void CGroupFrame::Set(const QString &caption, const QRect &rect, QWidget *owner) {
    m_caption = caption;
    m_rect = rect;
    m_owner = owner;
}

void CGroupFrame::Draw(QPainter &painter) const {
    if (m_rect.isEmpty()) return;
    painter.save();
    if (m_owner) painter.setFont(m_owner->font());
    const QFontMetrics fm = painter.fontMetrics();
    const int textWidth = fm.horizontalAdvance(m_caption);
    const int avgChar = m_caption.isEmpty() ? 0 : textWidth / m_caption.size();
    const int captionStart = m_rect.left() + 2 * avgChar;
    const int gapLeft = captionStart - 2;
    const int gapRight = captionStart + textWidth + 2;

    auto outline = [&](const QColor &colour, int shift) {
        painter.setPen(QPen(colour, 1));
        const int l = m_rect.left() + shift, t = m_rect.top() + shift;
        const int r = m_rect.left() + m_rect.width() - 1 + shift;
        const int b = m_rect.top() + m_rect.height() - 1 + shift;
        painter.drawLine(l, t, l, b);
        painter.drawLine(l, b, r, b);
        painter.drawLine(r, t, r, b);
        if (m_caption.isEmpty()) {
            painter.drawLine(l, t, r, t);
        } else {
            painter.drawLine(l, t, gapLeft + shift, t);
            painter.drawLine(gapRight + shift, t, r, t);
        }
    };
    outline(QColor(128, 128, 128), 0);
    outline(Qt::white, 1);

    if (!m_caption.isEmpty()) {
        painter.setPen(m_textColour);
        const int top = m_rect.top() - fm.height() / 2;
        painter.drawText(QRect(captionStart, top, textWidth + 1, fm.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, m_caption);
    }
    painter.restore();
}
