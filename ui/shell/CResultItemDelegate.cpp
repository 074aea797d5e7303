#include "ui/shell/CResultItemDelegate.h"

#include <QAbstractItemView>
#include <QPainter>

#include <algorithm>

namespace {

const QColor kSelectedFill(54, 81, 143);
const QColor kTextColour(41, 101, 132);
const QColor kFocusFrame(255, 0, 0);

const QWidget *ViewportOf(const QStyleOptionViewItem &option) {
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    return view ? view->viewport() : nullptr;
}

} // namespace

QString CResultItemDelegate::ElideText(const QString &text, const QFontMetrics &metrics, int width) {
    const int textWidth = metrics.horizontalAdvance(text);
    if (textWidth <= width) return text;
    // Cut by the text's own average character width, leaving room for the
    // mark. The average is kept exact: rounded down to whole pixels it would
    // keep too many characters of a long line and push the mark out of sight.
    const int keep = std::max(0, static_cast<int>(static_cast<long long>(width) * text.size() / textWidth) - 5);
    return text.left(keep) + QStringLiteral(" ... ");
}

int CResultItemDelegate::VisibleWidth(const QRect &row, const QWidget *viewport) {
    if (viewport == nullptr) return row.width();
    return std::max(0, std::min(row.width(), viewport->width() - row.left()));
}

void CResultItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const {
    const QRect area = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(area, selected ? kSelectedFill : option.palette.color(QPalette::Base));
    painter->setFont(option.font);
    painter->setPen(selected ? option.palette.color(QPalette::HighlightedText) : kTextColour);
    const QString text = index.data(Qt::DisplayRole).toString();
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      ElideText(text, painter->fontMetrics(), VisibleWidth(area, ViewportOf(option))));
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(kFocusFrame);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(area.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

QSize CResultItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const {
    return {option.rect.width(), kItemHeight};
}
