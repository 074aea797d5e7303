#include "cardfiles/CardImage.h"

#include "cardfacts/ClassicLayout.h"

#include <algorithm>

namespace cardfiles {

std::string_view kindName(CardKind kind) {
    switch (kind) {
    case CardKind::Classic: return "Mifare Classic";
    case CardKind::UltraLight: return "UltraLight";
    case CardKind::Sr176: return "SR176";
    case CardKind::Srix4k: return "SRIX4K";
    case CardKind::Iso15693: return "ISO 15693";
    case CardKind::Raw: break;
    }
    return "memory card";
}

CardImage CardImage::whole(CardKind kind, std::vector<uint8_t> bytes) {
    CardImage image;
    image.kind = kind;
    image.known.assign(bytes.size(), true);
    image.bytes = std::move(bytes);
    image.blockSize = unitSizeOf(kind);
    return image;
}

bool CardImage::allKnown() const { return std::all_of(known.begin(), known.end(), [](bool k) { return k; }); }

void CardImage::set(size_t offset, const uint8_t *data, size_t count) {
    std::copy(data, data + count, bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    std::fill(known.begin() + static_cast<std::ptrdiff_t>(offset),
              known.begin() + static_cast<std::ptrdiff_t>(offset + count), true);
}

size_t unitSizeOf(CardKind kind) {
    switch (kind) {
    case CardKind::Classic: return 16;
    case CardKind::UltraLight: return 4;
    case CardKind::Sr176: return 2;
    case CardKind::Srix4k: return 4;
    case CardKind::Iso15693:
    case CardKind::Raw: break;
    }
    return 0;
}

bool isClassicSize(size_t bytes) { return std::find(kClassicSizes.begin(), kClassicSizes.end(), bytes) != kClassicSizes.end(); }

size_t classicSizeFor(size_t blocks) {
    for (size_t size : kClassicSizes)
        if (blocks <= size / 16) return size;
    return 0;
}

namespace {

// The offset of the key in the sector's trailer.
size_t keyOffset(const CardImage &image, int sector, bool keyB) {
    cardfacts::ClassicLayout layout(static_cast<int>(image.bytes.size() / 16));
    return static_cast<size_t>(layout.trailerOf(sector)) * 16 + (keyB ? 10 : 0);
}

} // namespace

std::optional<Key> sectorKey(const CardImage &image, int sector, bool keyB) {
    size_t at = keyOffset(image, sector, keyB);
    if (!std::all_of(image.known.begin() + static_cast<std::ptrdiff_t>(at),
                     image.known.begin() + static_cast<std::ptrdiff_t>(at + 6), [](bool k) { return k; }))
        return std::nullopt;
    Key key;
    std::copy_n(image.bytes.begin() + static_cast<std::ptrdiff_t>(at), 6, key.begin());
    return key;
}

void setSectorKey(CardImage &image, int sector, bool keyB, const Key &key) {
    image.set(keyOffset(image, sector, keyB), key.data(), key.size());
}

} // namespace cardfiles
