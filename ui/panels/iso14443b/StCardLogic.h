// Card logic of the ST short-range cards, apart from any window: the block
// ranges of the SR176 and the SRIX4K, what their lock registers protect,
// the two pages of the SRIX4K block grid and where the grid's fields,
// labels, headers and tabs go.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

namespace stcard {

// SR176: 16 blocks of 2 bytes; blocks 0..3 hold the UID (read only),
// 4..14 the user data, 15 the lock register and the chip ID.
inline constexpr int kSr176Blocks = 16;
inline constexpr int kSr176BlockBytes = 2;
inline constexpr int kSr176FirstWritable = 4;
inline constexpr int kSr176LastWritable = 14;

// SRIX4K: 128 blocks of 4 bytes, shown 64 to a page.
inline constexpr int kSrix4kBlocks = 128;
inline constexpr int kSrix4kBlockBytes = 4;
inline constexpr int kSrix4kBlocksPerPage = 64;
inline constexpr int kSrix4kPages = 2;
inline constexpr int kGridColumns = 4;
inline constexpr int kGridRows = 16;

// The lock register value is one byte. The SR176 keeps it in the high byte
// of block 15, beside the chip ID; the SRIX4K in the top byte of its system
// block 255.
inline constexpr int kLockRegBytes = 1;
inline constexpr int kSr176LockBlock = 15, kSr176LockByte = 1;
inline constexpr int kSrix4kSystemBlock = 255, kSrix4kLockByte = 3;
// SRIX4K blocks 0..4 only clear bits (OTP), 5 and 6 only count down.
inline constexpr int kSrix4kOneWayBlocks = 7;

// The blocks a lock register value write-protects, ascending.
// SR176: a bit set to 1 protects a pair of blocks, bit i blocks 2i and 2i+1;
// the bits are one-time programmable.
std::vector<int> Sr176ProtectedBlocks(unsigned char lockReg);
// SRIX4K: active low; bit 0 cleared protects blocks 7 and 8, bit i (1..7)
// cleared protects block 8 + i. Blocks 0..6 and 16..127 have no lock bit.
std::vector<int> Srix4kProtectedBlocks(unsigned char lockReg);

// The page (0 or 1) that shows a block, and the first block of a page.
constexpr int PageOfBlock(int block) { return block / kSrix4kBlocksPerPage; }
constexpr int FirstBlockOfPage(int page) { return page * kSrix4kBlocksPerPage; }
// The column (0..3) and row (0..15) a block takes on its page.
constexpr int ColumnOfBlock(int block) { return block % kSrix4kBlocksPerPage / kGridRows; }
constexpr int RowOfBlock(int block) { return block % kGridRows; }

// The caption of the tab of a page in a language (0 Chinese, 1 English).
QString TabText(int page, int language);

// The block grid of the SRIX4K panel, in panel client coordinates, laid out
// from the chip ID caption's rectangle and the panel's client rectangle.
class GridGeometry {
public:
    GridGeometry(const QRect &chipIdLabel, const QRect &client);
    // As above, unless a field would then be narrower than minFieldWidth (a
    // small screen): the grid then lies under the left column, whose lowest
    // control ends at leftColumnBottom, and takes the panel's whole width.
    GridGeometry(const QRect &chipIdLabel, const QRect &client, int minFieldWidth, int leftColumnBottom);

    const QRect &Frame() const { return m_frame; }
    int ColumnWidth() const { return m_columnWidth; }
    QRect LabelRect(int block) const;
    QRect FieldRect(int block) const;
    // Header c sits above the first field of column c.
    QRect HeaderRect(int column) const;
    // "First Page" (page 0) and "Second Page" (page 1) below the frame.
    QRect TabRect(int page) const;
    // Both tabs and the pixel row under them: what a page change repaints.
    QRect TabStrip() const;
    // The page whose tab holds the point, if any.
    std::optional<int> TabAt(const QPoint &point) const;
    // The panel's height: its bottom is 452 pixels below the frame's top.
    int PanelHeight() const;

private:
    int LabelLeft(int column) const;
    int LabelWidth(int column) const;
    int FieldWidth(int column) const;
    int RowTop(int row) const;

    QRect m_frame;
    int m_columnWidth;
};

} // namespace stcard
