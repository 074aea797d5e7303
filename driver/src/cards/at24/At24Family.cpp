#include "driver/src/cards/at24/At24Family.h"

#include "cardfacts/At24Sizes.h"
#include "driver/src/cards/CardRecord.h"
#include "driver/src/cards/CardModels.h"
#include "driver/src/cards/MemoryDump.h"
#include "driver/src/cards/at24/At24Card.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace vorlix {

namespace {

constexpr size_t kSerialSize = 4;

// An erased EEPROM reads FFh throughout.
std::vector<uint8_t> blankAt24(const CardTypeInfo &info, const std::vector<uint8_t> &) {
    return std::vector<uint8_t>(info.memorySize(), 0xFF);
}

std::vector<uint8_t> randomAt24Serial(const CardTypeInfo &info, std::mt19937 &random) {
    return randomSerial(info.uidSize, random);
}

void showAt24(std::ostream &out, const CardRecord &card) { showRows(out, card.memory.data(), card.memory.size()); }

struct Size {
    CardType type;
    std::string_view summary;
};

// In the order of the chips of the table of sizes.
constexpr Size kSizes[] = {
    {kAt24C01, "AT24C01 memory card, 128 bytes, 8-byte pages"}, {kAt24C02, "AT24C02 memory card, 256 bytes, 8-byte pages"},
    {kAt24C04, "AT24C04 memory card, 512 bytes, 16-byte pages"}, {kAt24C08, "AT24C08 memory card, 1 KB, 16-byte pages"},
    {kAt24C16, "AT24C16 memory card, 2 KB, 16-byte pages"},     {kAt24C32, "AT24C32 memory card, 4 KB, 32-byte pages"},
    {kAt24C64, "AT24C64 memory card, 8 KB, 32-byte pages"},
};
static_assert(std::size(kSizes) == std::size(cardfacts::kAt24Chips));

} // namespace

CardTypeInfo at24CardType(CardType type) {
    const Size *size = std::find_if(std::begin(kSizes), std::end(kSizes), [&](const Size &s) { return s.type == type; });
    if (size == std::end(kSizes)) throw std::logic_error("no AT24C card of type " + std::string(type.name()));
    const cardfacts::At24Chip &chip = cardfacts::kAt24Chips[size - std::begin(kSizes)];
    const auto page = static_cast<size_t>(chip.writePage), capacity = static_cast<size_t>(chip.capacity);
    return {type.name(), chip.name, size->summary,     kSerialSize, page, capacity / page,
            0,           0,         &blankAt24,        &randomAt24Serial, &showAt24, modelMaker<At24Card>()};
}

} // namespace vorlix
