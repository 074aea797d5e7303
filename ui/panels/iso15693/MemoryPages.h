// What the paged memory views of the ISO 15693 panels share: the labels
// drawn around the view (byte offsets above, block numbers on the left), the
// blocks read into the panel's card memory and the blocks changed in it.
#pragma once

#include <QRect>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class CCardMemory;
class CShellContext;
class CHexView;
class QByteArray;
class QPainter;
class QScrollBar;
class QWidget;

namespace memory_pages {

inline constexpr int kBlocksPerPage = 16;

// The label of row r of page p: the block number, two uppercase hex digits.
QString BlockLabel(int page, int row);
// A block number as the row labels write it.
QString BlockNumber(int block);
// Blocks 0..blocks-1 for a drop-down list, numbered as the row labels are,
// each with its number as item data.
std::vector<std::pair<QString, int>> BlockListItems(int blocks);
// The byte offsets "00".. above the view and the block numbers of the
// page in view on its left; only the first `rows` rows of the page hold
// blocks the card has, and only those are labelled.
void PaintLabels(QPainter &painter, const QRect &view, int bytesPerRow, int page, int rows = kBlocksPerPage);
// Sizes the view so that a line holds exactly one block and a page shows
// whole (the view's text wraps at its width), and puts the page scroll bar
// against its right edge.
void FitView(CHexView &view, int bytesPerRow, QScrollBar &pageBar);
// Puts widget against the right edge of left, as tall as it.
void PlaceRightOf(const QWidget &left, QWidget &widget);
// A memory of `bytes` bytes, every one unknown, at least a page of blocks
// long (the view shows whole pages).
void Blank(CCardMemory &memory, int bytes, int bytesPerRow);
// The memory becomes what was read: the bytes known and unchanged, as long
// as they are (at least a page, the rest unknown).
void ReadInto(CCardMemory &memory, const QByteArray &bytes, int bytesPerRow);
// The first and last rows (blocks) with changed bytes; nothing, after the
// report that there is no changed data to write, when no byte changed.
std::optional<std::pair<int, int>> EditedRowsOrComplain(CShellContext &context, const CCardMemory &memory, int bytesPerRow);
// The bytes of the whole memory the view shows.
QByteArray Bytes(const CHexView &view);

} // namespace memory_pages
