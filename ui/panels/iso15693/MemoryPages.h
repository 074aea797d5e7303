// What the paged memory views of the ISO 15693 panels share: the labels
// drawn around the view (byte offsets above, block numbers on the left) and
// forgetting the edits of the view.
#pragma once

#include <QRect>
#include <QString>

class CHexView;
class QPainter;

namespace memory_pages {

inline constexpr int kBlocksPerPage = 16;

// The label of row r of page p: the block number, two uppercase hex digits.
QString BlockLabel(int page, int row);
// The byte offsets "00".. above the view and the block numbers of the
// page in view on its left.
void PaintLabels(QPainter &painter, const QRect &view, int bytesPerRow, int page);
// The view keeps its bytes and page but no longer counts anything as edited.
void ForgetEdits(CHexView &view);
// The bytes of the whole image of the view.
QByteArray Bytes(const CHexView &view);

} // namespace memory_pages
