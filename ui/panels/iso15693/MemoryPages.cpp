#include "ui/panels/iso15693/MemoryPages.h"

#include <algorithm>

#include "ui/shell/CCardMemory.h"
#include "ui/shell/CHexView.h"
#include "ui/shell/CardMemoryBytes.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ShellContext.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>

namespace memory_pages {

namespace {
constexpr int kHeaderHeight = 20;
constexpr int kLabelWidth = 20;
constexpr int kInset = 3;
const QColor kLabelColour{41, 101, 132};
constexpr auto kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

QString TwoHexDigits(int n) { return QStringLiteral("%1").arg(n, 2, 16, QChar('0')).toUpper(); }
} // namespace

QString BlockLabel(int page, int row) { return BlockNumber(page * kBlocksPerPage + row); }

QString BlockNumber(int block) { return TwoHexDigits(block); }

std::vector<std::pair<QString, int>> BlockListItems(int blocks) {
    std::vector<std::pair<QString, int>> items;
    for (int b = 0; b < blocks; ++b) items.emplace_back(BlockNumber(b), b);
    return items;
}

void PaintLabels(QPainter &painter, const QRect &view, int bytesPerRow, int page, int rows) {
    painter.save();
    painter.setPen(kLabelColour);
    const int cellWidth = (view.width() - kInset) / bytesPerRow;
    for (int c = 0; c < bytesPerRow; ++c)
        painter.drawText(QRect(view.left() + kInset + c * cellWidth, view.top() - kHeaderHeight, cellWidth,
                               kHeaderHeight),
                         kTextFlags, TwoHexDigits(c));
    const int rowHeight = view.height() / kBlocksPerPage;
    for (int r = 0; r < std::min(rows, kBlocksPerPage); ++r)
        painter.drawText(QRect(view.left() - kLabelWidth, view.top() + kInset + r * rowHeight, kLabelWidth, rowHeight),
                         kTextFlags, BlockLabel(page, r));
    painter.restore();
}

void FitView(CHexView &view, int bytesPerRow, QScrollBar &pageBar) {
    // The page bar is the view's one scroll bar, so the block numbers
    // beside the rows stay true under the wheel.
    view.ShowPagesOnly(&pageBar);
    const QFontMetrics metrics(view.font());
    const int frames = 2 * view.frameWidth();
    const int documentMargin = static_cast<int>(view.document()->documentMargin());
    const int margins = frames + 2 * documentMargin;
    // Room for a line's digits and separators plus half a character: never
    // enough for one more byte.
    const int width = metrics.horizontalAdvance(QString(3 * bytesPerRow - 1, QChar('0'))) +
                      metrics.horizontalAdvance(QChar('0')) * 3 / 2 + margins;
    // The text starts below the top margin and runs on past the page: with
    // no bottom margin the next page's first line stays out of sight.
    const int height = metrics.lineSpacing() * kBlocksPerPage + frames + documentMargin;
    view.resize(width, height);
    PlaceRightOf(view, pageBar);
}

void PlaceRightOf(const QWidget &left, QWidget &widget) {
    widget.setGeometry(left.geometry().right() + 1, left.y(), widget.width(), left.height());
}

void Blank(CCardMemory &memory, int bytes, int bytesPerRow) {
    memory.reset(static_cast<std::size_t>(std::max(bytes, kBlocksPerPage * bytesPerRow)));
}

void ReadInto(CCardMemory &memory, const QByteArray &bytes, int bytesPerRow) {
    Blank(memory, static_cast<int>(bytes.size()), bytesPerRow);
    SetReadBytes(memory, 0, bytes);
}

QByteArray Bytes(const CHexView &view) { return MemoryBytes(view.Memory(), 0, view.Memory().size()); }

std::optional<std::pair<int, int>> EditedRowsOrComplain(CShellContext &context, const CCardMemory &memory, int bytesPerRow) {
    const CCardMemory::Range span = memory.changedSpan();
    if (span.length == 0 || bytesPerRow <= 0) {
        context.ReportErrorText(context.Msg(MsgId::NoChangedDataAgain));
        return std::nullopt;
    }
    return std::make_pair(static_cast<int>(span.offset) / bytesPerRow,
                          static_cast<int>(span.offset + span.length - 1) / bytesPerRow);
}

} // namespace memory_pages
