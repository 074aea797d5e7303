#include "driver/src/cards/trh1064/Trh1064Family.h"

#include "driver/src/cards/CardModels.h"
#include "driver/src/cards/trh1064/Trh1064Card.h"
#include "driver/src/common/Hex.h"

namespace vorlix {

namespace {

// Every page zero: configuration byte 00h, every page free, the key zero.
std::vector<uint8_t> blankTrh1064(const CardTypeInfo &info, const std::vector<uint8_t> &) {
    return std::vector<uint8_t>(info.memorySize(), 0);
}

std::vector<uint8_t> randomSerial(const CardTypeInfo &info, std::mt19937 &random) {
    std::vector<uint8_t> uid(info.uidSize);
    for (uint8_t &b : uid) b = static_cast<uint8_t>(random());
    return uid;
}

void showPages(std::ostream &out, const CardRecord &card) {
    for (int page = 0; page < Trh1064Card::kPages; ++page)
        out << "  Page " << page << "  "
            << toHex(card.memory.data() + Trh1064Card::pageOffset(page), Trh1064Card::pageSize(page))
            << (page == 0 ? "  (configuration byte last)" : "") << "\n";
}

} // namespace

// The bench file holds the 64 bytes as eight units of 8.
CardTypeInfo trh1064CardType() {
    return {kTrh1064.name(), "TRH1064", "TRH1064 (ISO 14443-B), pages of 8, 40, 8 and 8 bytes, a configuration byte",
            Trh1064Card::kSerialSize, 8, Trh1064Card::kMemorySize / 8, 0, 0, &blankTrh1064, &randomSerial,
            &showPages, modelMaker<Trh1064Card>()};
}

} // namespace vorlix
