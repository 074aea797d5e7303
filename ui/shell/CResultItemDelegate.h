// CResultItemDelegate: draws the lines of a result list. A line too wide for
// its row is cut and ends with " ... "; the selected line is white on dark
// blue, the others blue on the list's background, the focus line framed red.
#pragma once

#include <QStyledItemDelegate>

class CResultItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kItemHeight = 18;

    using QStyledItemDelegate::QStyledItemDelegate;

    // The text as a row this wide shows it.
    static QString ElideText(const QString &text, const QFontMetrics &metrics, int width);
    // The part of a row's rectangle that the list's viewport shows: a row laid
    // out before the list had its size may be wider than the list.
    static int VisibleWidth(const QRect &row, const QWidget *viewport);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
