// Card arithmetic of the Mifare Classic and UltraLight panels, with no UI:
// sector and block numbers, the purse value encodings, and how the 16 bytes
// of a block or the 4 bytes of a page are put together from their fields.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace mifare {

inline constexpr unsigned char kKeyTypeA = 0x60;
inline constexpr unsigned char kKeyTypeB = 0x61;
inline constexpr int kBlockSize = 16;
inline constexpr int kKeySize = 6;
inline constexpr int kAccessBitsSize = 4;
inline constexpr int kPageSize = 4;

// Items of a drop-down list: (text, item data).
using ListItems = std::vector<std::pair<QString, int>>;

// "first" .. "first + count - 1", each with its number as item data.
ListItems NumberedItems(int first, int count);

// Sectors 0..31 hold 4 blocks; sectors 32..39 of a 4K card hold 16.
int BlocksInSector(int sector);
// Sector x 4 below 32; above, ((sector + 8) x 16) mod 256 (32 -> 128, 39 -> 240).
int FirstBlockOfSector(int sector);
// The trailer is the sector's last block: key A, access bits, key B.
bool IsTrailerBlock(int sector, int blockInSector);
// First block + block in sector, as the one byte the driver takes.
unsigned char AbsoluteBlock(int sector, int blockInSector);
unsigned char KeyType(bool keyA);

// The purse never offers the trailer, nor block 0 of sector 0 (the
// manufacturer block): "1", "2" for sector 0, "0", "1", "2" elsewhere.
ListItems PurseBlockItems(int sector);
// Index to select in the new sector's purse list: the previous block where
// the list has it, else its first entry.
int PurseBlockIndexAfterSectorChange(int previousBlock, int newSector);

// The decimal purse field: leading white space, an optional sign, digits up
// to the first other character, accumulated modulo 2^32; no digits give 0;
// an empty field gives -1, which callers treat as "no value".
int32_t ParseDecimalValue(const QString &text);
inline constexpr int32_t kNoValue = -1;
// The value's four bytes, least significant first.
QByteArray ValueToBytes(int32_t value);
// The first four bytes as a little-endian value; missing bytes count as 0.
int32_t BytesToValue(const QByteArray &bytes);

// Copies at most width bytes of src into out at offset; the rest of the
// field stays as it was (zero in a fresh buffer).
void PlaceField(QByteArray &out, int offset, const QByteArray &src, int width);
// A data block: the typed bytes, cut to 16 or zero-padded.
QByteArray ComposeDataBlock(const QByteArray &data);
// A trailer: key A into bytes 0..5, access bits into 6..9, key B into 10..15.
QByteArray ComposeTrailer(const QByteArray &keyA, const QByteArray &accessBits,
                          const QByteArray &keyB);

// Whether the access bytes 6 to 8 of a trailer block agree with themselves:
// byte 6 holds the inverted C2 (high nibble) and C1 (low), byte 7 C1 and the
// inverted C3, byte 8 C3 and C2. The card locks a sector whose trailer
// disagrees for good. A block shorter than 9 bytes is not consistent.
bool AccessBitsConsistent(const QByteArray &trailerBlock);

// The three fields a trailer block is shown in.
struct TrailerFields {
    QByteArray keyA, accessBits, keyB;
};
TrailerFields SplitTrailer(const unsigned char *block16);

// An UltraLight page: the typed bytes, cut to 4 or zero-padded.
QByteArray ComposePage(const QByteArray &data);
// Page 2 is typed in two halves of 2 bytes each.
QByteArray ComposeSplitPage(const QByteArray &low, const QByteArray &high);

} // namespace mifare
