#include "driver/src/cards/shc1102/Shc1102Family.h"

#include "driver/src/cards/CardModels.h"
#include "driver/src/cards/TypeAUid.h"
#include "driver/src/cards/shc1102/Shc1102Card.h"
#include "driver/src/common/Hex.h"

#include <iomanip>

namespace vorlix {

namespace {

// Block 0: the UID; block 1: its BCC, then zeros; block 8: the factory
// password; all else zero.
std::vector<uint8_t> blankShc1102(const CardTypeInfo &info, const std::vector<uint8_t> &uid) {
    std::vector<uint8_t> memory(info.memorySize(), 0);
    std::copy(uid.begin(), uid.end(), memory.begin());
    memory[4] = bcc(uid.data(), uid.size());
    std::copy(std::begin(kShc1102FactoryPassword), std::end(kShc1102FactoryPassword),
              memory.begin() + Shc1102Card::kPasswordBlock * Shc1102Card::kBlockSize);
    return memory;
}

std::vector<uint8_t> randomShc1102Uid(const CardTypeInfo &info, std::mt19937 &random) {
    return randomTypeAUid(info.uidSize, std::nullopt, random);
}

void showBlocks(std::ostream &out, const CardRecord &card) {
    for (size_t block = 0; block * 4 < card.memory.size(); ++block)
        out << "  Block " << std::setw(2) << block << "  " << toHex(card.memory.data() + block * 4, 4)
            << (block == Shc1102Card::kPasswordBlock ? "  (password)" : "") << "\n";
}

} // namespace

// The chip's answer to request and select acknowledge are not published: a
// single size UID (ATQA 0004h) and no ISO 14443-4 (SAK 00h).
CardTypeInfo shc1102CardType() {
    return {kShc1102.name(), "SHC1102", "SHC1102, 16 blocks of 4 bytes behind a 4-byte password", 4, 4, 16, 0x0004,
            0x00, &blankShc1102, &randomShc1102Uid, &showBlocks, modelMaker<Shc1102Card>()};
}

} // namespace vorlix
