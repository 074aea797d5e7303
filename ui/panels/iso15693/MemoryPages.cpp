#include "ui/panels/iso15693/MemoryPages.h"

#include "ui/shell/CHexView.h"

#include <QColor>
#include <QPainter>

namespace memory_pages {

namespace {
constexpr int kHeaderHeight = 20;
constexpr int kLabelWidth = 20;
constexpr int kInset = 3;
const QColor kLabelColour{41, 101, 132};
constexpr auto kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

QString TwoHexDigits(int n) { return QStringLiteral("%1").arg(n, 2, 16, QChar('0')).toUpper(); }
} // namespace

QString BlockLabel(int page, int row) { return TwoHexDigits(page * kBlocksPerPage + row); }

void PaintLabels(QPainter &painter, const QRect &view, int bytesPerRow, int page) {
    painter.save();
    painter.setPen(kLabelColour);
    const int cellWidth = (view.width() - kInset) / bytesPerRow;
    for (int c = 0; c < bytesPerRow; ++c)
        painter.drawText(QRect(view.left() + kInset + c * cellWidth, view.top() - kHeaderHeight, cellWidth,
                               kHeaderHeight),
                         kTextFlags, TwoHexDigits(c));
    const int rowHeight = view.height() / kBlocksPerPage;
    for (int r = 0; r < kBlocksPerPage; ++r)
        painter.drawText(QRect(view.left() - kLabelWidth, view.top() + kInset + r * rowHeight, kLabelWidth, rowHeight),
                         kTextFlags, BlockLabel(page, r));
    painter.restore();
}

// Loading the same bytes again is the view's way of forgetting edits.
void ForgetEdits(CHexView &view) { view.LoadBytes(Bytes(view)); }

QByteArray Bytes(const CHexView &view) { return QByteArray::fromHex(view.Image().Text().toLatin1()); }

} // namespace memory_pages
