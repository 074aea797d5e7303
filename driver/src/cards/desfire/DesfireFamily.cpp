#include "driver/src/cards/desfire/DesfireFamily.h"

#include "driver/src/cards/CardModels.h"
#include "driver/src/cards/MemoryDump.h"
#include "driver/src/cards/TypeAUid.h"
#include "driver/src/cards/desfire/DesfireCard.h"
#include "driver/src/cards/desfire/DesfireLayout.h"
#include "driver/src/common/Hex.h"

#include <iomanip>
#include <sstream>

namespace vorlix {

using namespace desfire;

namespace {

constexpr uint8_t kManufacturer = 0x04;
// The production data every blank card of the virtual batch carries.
constexpr uint8_t kBatch[5] = {0xBA, 0x54, 0x1E, 0x60, 0x30};
constexpr uint8_t kWeek = 0x21, kYear = 0x24; // BCD

std::vector<uint8_t> blankDesfire(const CardTypeInfo &, const std::vector<uint8_t> &) {
    return DesfireLayout::blank(kBatch, kWeek, kYear);
}

std::vector<uint8_t> randomDesfireUid(const CardTypeInfo &info, std::mt19937 &random) {
    return randomTypeAUid(info.uidSize, kManufacturer, random);
}

std::string hex24(uint32_t value) {
    std::ostringstream out;
    out << std::uppercase << std::hex << std::setfill('0') << std::setw(6) << value;
    return out.str();
}

std::string hex2(unsigned value) {
    std::ostringstream out;
    out << std::uppercase << std::hex << std::setfill('0') << std::setw(2) << value;
    return out.str();
}

void showApplications(std::ostream &out, const CardRecord &card) {
    std::vector<uint8_t> memory = card.memory; // the layout reads a memory it may change; this one it does not
    DesfireLayout layout(memory);
    std::vector<uint8_t> made = layout.productionData();
    out << "  Batch " << toHex(made.data(), 5) << ", week " << hex2(made[5]) << " of year " << hex2(made[6])
        << ", PICC key settings " << hex2(layout.piccKeySettings()) << ", " << layout.freeMemory()
        << " bytes free\n";
    std::vector<Application> applications = layout.applications();
    if (applications.empty()) out << "  No application\n";
    for (const Application &a : applications) {
        out << "  Application " << hex24(a.aid) << "  key settings " << hex2(a.keySettings) << ", "
            << (a.keys & 0x0F) << " key(s)\n";
        for (const File &f : layout.files(a.entry)) {
            out << "    File " << hex2(f.number) << "  standard data, " << f.size << " bytes, communication "
                << hex2(f.communication) << ", access rights " << std::uppercase << std::hex << std::setfill('0')
                << std::setw(4) << f.accessRights << std::dec << "\n";
            showRows(out, layout.data(f), f.size);
        }
    }
}

} // namespace

CardTypeInfo desfireCardType() {
    return {kDesfire.name(),
            "Mifare_DesFire",
            "DESFire-class card (ISO 14443-4) with native commands, 4 KB holding up to 28 applications and 32 "
            "standard data files",
            7,
            kUnitSize,
            kUnits,
            0x0344,
            0x20,
            &blankDesfire,
            &randomDesfireUid,
            &showApplications,
            modelMaker<DesfireCard>()};
}

} // namespace vorlix
