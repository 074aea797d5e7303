// A card's memory as an operator keeps it in a file: the bytes, which of
// them are known (a sector that no key opened, a key that cannot be read
// back), and what the card said of itself besides (UID, ATQA and SAK, an
// ISO 15693 label's DSFID, AFI and block locks).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cardfiles {

// The kinds of memory the files hold. Raw is memory with no structure of
// its own: the contact memory cards, the AT88RF020, the TRH1064.
enum class CardKind { Classic, UltraLight, Sr176, Srix4k, Iso15693, Raw };

std::string_view kindName(CardKind kind);

using Key = std::array<uint8_t, 6>;

struct CardImage {
    CardKind kind = CardKind::Raw;
    std::vector<uint8_t> bytes;
    std::vector<bool> known; // one flag a byte; an unknown byte is 00
    std::vector<uint8_t> uid; // empty when the file does not say
    std::optional<uint16_t> atqa;
    std::optional<uint8_t> sak;
    // ISO 15693: the block geometry, the DSFID and AFI, and the locks.
    size_t blockSize = 0;
    std::optional<uint8_t> dsfid, afi;
    bool dsfidLocked = false, afiLocked = false;
    std::vector<bool> locked; // one flag a block

    // All bytes known.
    static CardImage whole(CardKind kind, std::vector<uint8_t> bytes);
    size_t blockCount() const { return blockSize ? bytes.size() / blockSize : 0; }
    bool allKnown() const;
    // Marks bytes [offset, offset + count) known, with these values.
    void set(size_t offset, const uint8_t *data, size_t count);
    friend bool operator==(const CardImage &, const CardImage &) = default;
};

// The bytes a block or page of the kind holds (Classic 16, UltraLight 4,
// SR176 2, SRIX4K 4); 0 for Iso15693 (the image says) and Raw.
size_t unitSizeOf(CardKind kind);

// Mifare Classic: the sizes of the Mini, 1K, 2K and 4K cards.
inline constexpr std::array<size_t, 4> kClassicSizes = {320, 1024, 2048, 4096};
bool isClassicSize(size_t bytes);
// The smallest Classic card that holds `blocks` blocks; 0 when none does.
size_t classicSizeFor(size_t blocks);

// A Classic sector's key A or key B, from its trailer, where known.
std::optional<Key> sectorKey(const CardImage &image, int sector, bool keyB);
// Puts a known key into the sector's trailer.
void setSectorKey(CardImage &image, int sector, bool keyB, const Key &key);

// The SRIX4K's system block is block 255 on the card and the 129th block of
// the image.
inline constexpr size_t kSrix4kBlocks = 128, kSrix4kSystemAddress = 255, kSrix4kImageSize = 516;
inline constexpr size_t kSr176ImageSize = 32;

} // namespace cardfiles
