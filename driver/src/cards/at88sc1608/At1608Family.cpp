#include "driver/src/cards/at88sc1608/At1608Family.h"

#include "driver/src/cards/CardRecord.h"
#include "driver/src/cards/CardModels.h"
#include "driver/src/cards/MemoryDump.h"
#include "driver/src/cards/at88sc1608/At1608Card.h"
#include "cardfacts/At1608Layout.h"
#include "driver/src/common/Hex.h"

#include <algorithm>

namespace vorlix {

using namespace cardfacts::at1608;

namespace {

constexpr size_t kNcSize = 7;
constexpr uint8_t kAnswerToReset[] = {0x2C, 0xAA, 0x55, 0xA0};

// A card as the issuer receives it: the maker's answer to reset, FAB and CMA
// blown, PER intact; every zone free and guarded by set 7 by default, no
// failed attempt, the identification number Nc from the UID, and erased
// EEPROM (FFh) elsewhere, the passwords (the secure code among them) too.
std::vector<uint8_t> blankAt1608(const CardTypeInfo &info, const std::vector<uint8_t> &uid) {
    std::vector<uint8_t> memory(info.memorySize(), 0xFF);
    std::copy(std::begin(kAnswerToReset), std::end(kAnswerToReset), memory.begin() + kAtr);
    std::copy(uid.begin(), uid.end(), memory.begin() + kAac + 1);
    std::fill(memory.begin() + kFuseOffset, memory.end(), 0x00);
    memory[kFuseOffset] = kFusePer;
    return memory;
}

std::vector<uint8_t> randomNc(const CardTypeInfo &info, std::mt19937 &random) {
    return randomSerial(info.uidSize, random);
}

void showAt1608(std::ostream &out, const CardRecord &card) {
    const uint8_t *memory = card.memory.data();
    showRows(out, memory, kConfigSize, "Configuration zone");
    for (int zone = 0; zone < kUserZones; ++zone)
        showRows(out, memory + kConfigSize + zone * kUserZoneSize, kUserZoneSize,
                 "User zone " + std::to_string(zone));
    out << "  Fuses  " << toHex(memory + kFuseOffset, 1) << "\n";
}

} // namespace

CardTypeInfo at1608CardType() {
    return {kAt88Sc1608.name(),
            "AT88SC1608",
            "AT88SC1608 secure memory card, 128-byte configuration zone and 8 user zones of 256 bytes",
            kNcSize,
            8,
            kRecordSize / 8,
            0,
            0,
            &blankAt1608,
            &randomNc,
            &showAt1608,
            modelMaker<At1608Card>()};
}

} // namespace vorlix
