#include "driver/src/cards/cpu/CpuCardFamily.h"

#include "driver/src/cards/CardRecord.h"
#include "driver/src/cards/CardModels.h"
#include "driver/src/cards/MemoryDump.h"
#include "driver/src/cards/cos/CosShow.h"
#include "driver/src/cards/cpu/BlankCosImages.h"
#include "driver/src/cards/cpu/CosContactCard.h"

#include <stdexcept>

namespace vorlix {

using namespace cos;

namespace {

constexpr size_t kSerialSize = 4, kUnitSize = 16, kUnits = 128; // 2 KB

std::vector<uint8_t> blankCpuCard(const CardTypeInfo &info, const std::vector<uint8_t> &serial) {
    return blankCpuCardImage(info.memorySize(), kProtocolT0, serial);
}

std::vector<uint8_t> blankSam(const CardTypeInfo &info, const std::vector<uint8_t> &serial) {
    return blankSamImage(info.memorySize(), kProtocolT0 | kProtocolT1, serial);
}

std::vector<uint8_t> randomCardSerial(const CardTypeInfo &info, std::mt19937 &random) {
    return randomSerial(info.uidSize, random);
}

void showFileSystem(std::ostream &out, const CardRecord &card) { showCosFileSystem(out, card.memory); }

} // namespace

CardTypeInfo cpuCardType(CardType type) {
    if (type == kCpuCard)
        return {kCpuCard.name(), "CPU card",
                "ISO 7816 CPU card (T=0) with a card operating system, 2 KB of EEPROM holding its files, keys and PIN",
                kSerialSize, kUnitSize, kUnits, 0, 0, &blankCpuCard, &randomCardSerial, &showFileSystem,
                modelMaker<CosContactCard>()};
    if (type == kSamCard)
        return {kSamCard.name(), "SAM",
                "security access module (T=0, T=1) with a card operating system, its keys in 2 KB of EEPROM",
                kSerialSize, kUnitSize, kUnits, 0, 0, &blankSam, &randomCardSerial, &showFileSystem,
                modelMaker<CosContactCard>()};
    throw std::invalid_argument("not a CPU card type: " + std::string(type.name()));
}

} // namespace vorlix
