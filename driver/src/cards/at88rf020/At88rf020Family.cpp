#include "driver/src/cards/at88rf020/At88rf020Family.h"

#include "driver/src/cards/CardModels.h"
#include "driver/src/cards/at88rf020/At88rf020Card.h"
#include "driver/src/common/Hex.h"

#include <iomanip>

namespace vorlix {

namespace {

// Page 0: the PUPI, nothing locked; page 3: the factory password; the
// counter at zero, all else zero.
std::vector<uint8_t> blankAt88rf020(const CardTypeInfo &info, const std::vector<uint8_t> &uid) {
    std::vector<uint8_t> memory(info.memorySize(), 0);
    std::copy(uid.begin(), uid.end(), memory.begin());
    std::copy(std::begin(kAt88rf020FactoryPassword), std::end(kAt88rf020FactoryPassword),
              memory.begin() + At88rf020Card::kPasswordPage * At88rf020Card::kPageSize);
    return memory;
}

std::vector<uint8_t> randomPupi(const CardTypeInfo &info, std::mt19937 &random) {
    std::vector<uint8_t> uid(info.uidSize);
    for (uint8_t &b : uid) b = static_cast<uint8_t>(random());
    return uid;
}

const char *pageNote(size_t page) {
    switch (page) {
    case At88rf020Card::kIdPage: return "  (PUPI, lock bits)";
    case At88rf020Card::kCountPage: return "  (signature, counter)";
    case At88rf020Card::kPasswordPage: return "  (password)";
    default: return "";
    }
}

void showPages(std::ostream &out, const CardRecord &card) {
    for (size_t page = 0; page < At88rf020Card::kPages; ++page)
        out << "  Page " << std::setw(2) << page << "  "
            << toHex(card.memory.data() + page * At88rf020Card::kPageSize, At88rf020Card::kPageSize)
            << pageNote(page) << "\n";
}

} // namespace

CardTypeInfo at88rf020CardType() {
    return {kAt88rf020.name(), "AT88RF020", "AT88RF020 (ISO 14443-B), 32 pages of 8 bytes behind an 8-byte password",
            4, At88rf020Card::kPageSize, At88rf020Card::kPages, 0, 0, &blankAt88rf020, &randomPupi, &showPages,
            modelMaker<At88rf020Card>()};
}

} // namespace vorlix
