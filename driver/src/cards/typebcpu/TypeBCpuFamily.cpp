#include "driver/src/cards/typebcpu/TypeBCpuFamily.h"

#include "driver/src/cards/CardModels.h"
#include "driver/src/cards/MemoryDump.h"
#include "driver/src/cards/cos/CosLayout.h"
#include "driver/src/cards/cos/CosShow.h"
#include "driver/src/cards/cpu/BlankCosImages.h"
#include "driver/src/cards/cpu/CpuCardFamily.h"
#include "driver/src/cards/typebcpu/TypeBCpuCard.h"

namespace vorlix {

namespace {

// The same file system as the contact CPU card, the PUPI as its serial
// number; ISO/IEC 14443-4 carries whole APDUs as T=1 does.
std::vector<uint8_t> blankTypeBCpuCard(const CardTypeInfo &info, const std::vector<uint8_t> &pupi) {
    return blankCpuCardImage(info.memorySize(), cos::kProtocolT1, pupi);
}

// The PUPI is any 4 bytes.
std::vector<uint8_t> randomPupi(const CardTypeInfo &info, std::mt19937 &random) {
    return randomSerial(info.uidSize, random);
}

void showFileSystem(std::ostream &out, const CardRecord &card) { showCosFileSystem(out, card.memory); }

} // namespace

CardTypeInfo typeBCpuCardType() {
    const CardTypeInfo contact = cpuCardType(kCpuCard);
    return {kTypeBCpuCard.name(),
            "SmartCard",
            "ISO 14443-B CPU card (ISO 14443-4) with a card operating system, 2 KB of EEPROM holding its files, keys "
            "and PIN",
            4,
            contact.unitSize,
            contact.units,
            0,
            0,
            &blankTypeBCpuCard,
            &randomPupi,
            &showFileSystem,
            modelMaker<TypeBCpuCard>()};
}

} // namespace vorlix
