#include "driver/src/cards/shortrange/ShortRangeFamily.h"

#include "driver/src/cards/CardModels.h"
#include "driver/src/cards/shortrange/Sr176Card.h"
#include "driver/src/cards/shortrange/Srix4kCard.h"
#include "driver/src/common/Hex.h"

#include <iomanip>
#include <stdexcept>

namespace vorlix {

namespace {

// UIDs as written, most significant byte first: D0h, the maker's code 02h,
// then the chip's product code and serial number. The SRIX4K's product code
// 03h sits in bits 47..42. The last UID byte is also the blank chip's ID.
constexpr uint8_t kUidPrefix = 0xD0, kMaker = 0x02, kSrix4kProduct = 0x03 << 2, kProductMask = 0xFC;

std::vector<uint8_t> randomShortRangeUid(const CardTypeInfo &info, std::mt19937 &random) {
    std::vector<uint8_t> uid(info.uidSize);
    for (uint8_t &b : uid) b = static_cast<uint8_t>(random());
    uid[0] = kUidPrefix;
    uid[1] = kMaker;
    if (info.type() == kSrix4k) uid[2] = static_cast<uint8_t>((uid[2] & ~kProductMask) | kSrix4kProduct);
    return uid;
}

// Blocks 0..3: the UID, least significant byte first; user blocks erased
// (FFh); block 15: the chip ID and nothing locked.
std::vector<uint8_t> blankSr176(const CardTypeInfo &info, const std::vector<uint8_t> &uid) {
    std::vector<uint8_t> memory(info.memorySize(), 0xFF);
    std::copy(uid.rbegin(), uid.rend(), memory.begin());
    uint8_t *lockBlock = memory.data() + Sr176Card::kLockBlock * Sr176Card::kBlockSize;
    lockBlock[0] = uid.back();
    lockBlock[1] = 0x00;
    return memory;
}

// Everything erased (FFh) but counter 5, which starts at FFFFFFFEh; the
// system block: the chip ID, reserved FFh, the lock register FFh (nothing
// locked).
std::vector<uint8_t> blankSrix4k(const CardTypeInfo &info, const std::vector<uint8_t> &uid) {
    std::vector<uint8_t> memory(info.memorySize(), 0xFF);
    memory[Srix4kCard::kCounter5 * Srix4kCard::kBlockSize] = 0xFE;
    memory[Srix4kCard::kBlocks * Srix4kCard::kBlockSize] = uid.back();
    return memory;
}

void showBlocks(std::ostream &out, const CardRecord &card) {
    const CardTypeInfo &info = cardTypeInfo(card.type);
    bool srix = card.type == kSrix4k;
    for (size_t block = 0; block < info.units; ++block) {
        bool system = srix && block == Srix4kCard::kBlocks;
        out << "  Block " << std::setw(3) << (system ? Srix4kCard::kSystemBlock : block) << "  "
            << toHex(card.memory.data() + block * info.unitSize, info.unitSize)
            << (system || (!srix && block == Sr176Card::kLockBlock) ? "  (chip ID, lock register)" : "") << "\n";
    }
}

} // namespace

CardTypeInfo shortRangeCardType(CardType type) {
    if (type == kSr176)
        return {kSr176.name(), "SR176", "SR176 (short range, protocol 's'), 16 blocks of 2 bytes", 8,
                Sr176Card::kBlockSize, Sr176Card::kBlocks, 0, 0, &blankSr176, &randomShortRangeUid, &showBlocks,
                modelMaker<Sr176Card>()};
    if (type == kSrix4k)
        return {kSrix4k.name(), "SRIX4K", "SRIX4K (short range, protocol 's'), 128 blocks of 4 bytes and block 255", 8,
                Srix4kCard::kBlockSize, Srix4kCard::kBlocks + 1, 0, 0, &blankSrix4k, &randomShortRangeUid,
                &showBlocks, modelMaker<Srix4kCard>()};
    throw std::invalid_argument("no short-range type " + std::string(type.name()));
}

} // namespace vorlix
