#include "driver/src/cards/ultralight/UltraLightFamily.h"

#include "driver/src/cards/CardModels.h"
#include "driver/src/cards/TypeAUid.h"
#include "driver/src/cards/ultralight/UltraLightCard.h"
#include "driver/src/common/Hex.h"

#include <iomanip>

namespace vorlix {

namespace {

constexpr uint8_t kManufacturer = 0x04;
constexpr uint8_t kInternal = 0x48;

// Page 0: SN0 SN1 SN2 BCC0 (BCC0 covers the cascade tag); page 1: SN3..SN6;
// page 2: BCC1, the internal byte, the two lock bytes; page 3: OTP. All else
// zero and unlocked.
std::vector<uint8_t> blankUltraLight(const CardTypeInfo &info, const std::vector<uint8_t> &uid) {
    std::vector<uint8_t> memory(info.memorySize(), 0);
    std::copy(uid.begin(), uid.begin() + 3, memory.begin());
    memory[3] = static_cast<uint8_t>(Iso14443aPicc::kCascadeTag ^ bcc(uid.data(), 3));
    std::copy(uid.begin() + 3, uid.end(), memory.begin() + 4);
    memory[8] = bcc(uid.data() + 3, 4);
    memory[9] = kInternal;
    return memory;
}

std::vector<uint8_t> randomUltraLightUid(const CardTypeInfo &info, std::mt19937 &random) {
    return randomTypeAUid(info.uidSize, kManufacturer, random);
}

void showPages(std::ostream &out, const CardRecord &card) {
    for (size_t page = 0; page * 4 < card.memory.size(); ++page)
        out << "  Page " << std::setw(2) << page << "  " << toHex(card.memory.data() + page * 4, 4) << "\n";
}

} // namespace

CardTypeInfo ultraLightCardType() {
    return {kUltraLight.name(), "Mifare_UltraLight", "Mifare UltraLight, 16 pages of 4 bytes", 7, 4, 16, 0x0044, 0x00,
            &blankUltraLight, &randomUltraLightUid, &showPages, modelMaker<UltraLightCard>()};
}

} // namespace vorlix
