#include "driver/src/cards/at24/At24Family.h"

#include "driver/src/bench/Bench.h"
#include "driver/src/cards/CardModels.h"
#include "driver/src/cards/MemoryDump.h"
#include "driver/src/cards/at24/At24Card.h"

#include <algorithm>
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
    std::string_view title, summary;
    size_t pageSize, capacity;
};

constexpr Size kSizes[] = {
    {kAt24C01, "AT24C01", "AT24C01 memory card, 128 bytes, 8-byte pages", 8, 128},
    {kAt24C02, "AT24C02", "AT24C02 memory card, 256 bytes, 8-byte pages", 8, 256},
    {kAt24C04, "AT24C04", "AT24C04 memory card, 512 bytes, 16-byte pages", 16, 512},
    {kAt24C08, "AT24C08", "AT24C08 memory card, 1 KB, 16-byte pages", 16, 1024},
    {kAt24C16, "AT24C16", "AT24C16 memory card, 2 KB, 16-byte pages", 16, 2048},
    {kAt24C32, "AT24C32", "AT24C32 memory card, 4 KB, 32-byte pages", 32, 4096},
    {kAt24C64, "AT24C64", "AT24C64 memory card, 8 KB, 32-byte pages", 32, 8192},
};

} // namespace

CardTypeInfo at24CardType(CardType type) {
    const Size *size = std::find_if(std::begin(kSizes), std::end(kSizes), [&](const Size &s) { return s.type == type; });
    if (size == std::end(kSizes)) throw std::logic_error("no AT24C card of type " + std::string(type.name()));
    return {type.name(),       size->title,        size->summary, kSerialSize, size->pageSize, size->capacity / size->pageSize,
            0,                 0,                  &blankAt24,    &randomAt24Serial, &showAt24, modelMaker<At24Card>()};
}

} // namespace vorlix
