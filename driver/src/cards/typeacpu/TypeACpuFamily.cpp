#include "driver/src/cards/typeacpu/TypeACpuFamily.h"

#include "driver/src/cards/CardModels.h"
#include "driver/src/cards/TypeAUid.h"
#include "driver/src/cards/cos/CosLayout.h"
#include "driver/src/cards/cos/CosShow.h"
#include "driver/src/cards/cpu/BlankCosImages.h"
#include "driver/src/cards/cpu/CpuCardFamily.h"
#include "driver/src/cards/typeacpu/TypeACpuCard.h"

namespace vorlix {

namespace {

// The same file system as the contact CPU card. The header's protocol byte
// only shapes a contact ATR; ISO/IEC 14443-4 carries whole APDUs as T=1 does.
std::vector<uint8_t> blankTypeACpuCard(const CardTypeInfo &info, const std::vector<uint8_t> &uid) {
    return blankCpuCardImage(info.memorySize(), cos::kProtocolT1, uid);
}

std::vector<uint8_t> randomTypeACpuUid(const CardTypeInfo &info, std::mt19937 &random) {
    return randomTypeAUid(info.uidSize, std::nullopt, random);
}

void showFileSystem(std::ostream &out, const CardRecord &card) { showCosFileSystem(out, card.memory); }

} // namespace

CardTypeInfo typeACpuCardType() {
    const CardTypeInfo contact = cpuCardType(kCpuCard);
    return {kTypeACpuCard.name(),
            "Mifare_Pro(X)",
            "ISO 14443-A CPU card (ISO 14443-4) with a card operating system, 2 KB of EEPROM holding its files, keys "
            "and PIN",
            4,
            contact.unitSize,
            contact.units,
            0x0004,
            0x20,
            &blankTypeACpuCard,
            &randomTypeACpuUid,
            &showFileSystem,
            modelMaker<TypeACpuCard>()};
}

} // namespace vorlix
