#include "driver/src/cards/iso15693/LabelFamily.h"

#include "driver/src/cards/BlankCard.h"
#include "driver/src/cards/CardModels.h"
#include "driver/src/cards/iso15693/Iso15693Label.h"
#include "driver/src/common/Hex.h"

#include <iomanip>
#include <stdexcept>

namespace vorlix {

namespace {

// UIDs as written, most significant byte first: E0h, the maker's code of
// ISO/IEC 7816-6, then the chip type and the serial number.
constexpr uint8_t kUidPrefix = 0xE0;
constexpr uint8_t kNxp = 0x04, kInfineon = 0x05, kTexasInstruments = 0x07;

struct LabelType {
    CardType type;
    const char *title;
    const char *summary;
    LabelGeometry geometry;
    uint8_t maker;
    uint8_t typeByte, typeMask; // the bits of the third UID byte the chip type fixes
    uint8_t fourthClear;        // bits of the fourth UID byte the chip type keeps clear
};

// I.CODE SLI: type indicator 01h, bits 36 and 35 zero (SLI rather than a
// later version). Tag-it HF-I Plus: chip code 1000000b in bits 47..41.
// SRF55VxxP: bit 45 clear, the plain mode without the crypto option.
// The IC reference of the I.CODE SLI is 01h; the others' is not published
// and answers 00h.
const LabelType kLabelTypes[] = {
    {kIcodeSli, "I.CODE SLI", "I.CODE SLI label (ISO 15693), 28 blocks of 4 bytes", {28, 4, 0, 0x01}, kNxp, 0x01,
     0xFF, 0x18},
    {kTagIt, "Tag_it", "Tag-it HF-I Plus label (ISO 15693), 64 blocks of 4 bytes", {64, 4, 0, 0x00},
     kTexasInstruments, 0x80, 0xFE, 0x00},
    {kSrf55v02p, "SRF55V02P", "SRF55V02P label (ISO 15693), 32 pages of 8 bytes", {32, 8, 3, 0x00}, kInfineon, 0x00,
     0x20, 0x00},
    {kSrf55v10p, "SRF55V10P", "SRF55V10P label (ISO 15693), 128 pages of 8 bytes", {128, 8, 3, 0x00}, kInfineon,
     0x00, 0x20, 0x00},
};

const LabelType &labelType(CardType type) {
    for (const LabelType &t : kLabelTypes)
        if (t.type == type) return t;
    throw std::invalid_argument("no ISO 15693 label type " + std::string(type.name()));
}

// User memory and system data zero, nothing locked; the SRF55VxxP's first
// page holds its UID.
std::vector<uint8_t> blankLabel(const CardTypeInfo &info, const std::vector<uint8_t> &uid) {
    std::vector<uint8_t> memory(info.memorySize(), 0);
    if (labelType(info.type()).geometry.readOnlyBlocks > 0) std::copy(uid.begin(), uid.end(), memory.begin());
    return memory;
}

std::vector<uint8_t> randomLabelUid(const CardTypeInfo &info, std::mt19937 &random) {
    const LabelType &t = labelType(info.type());
    std::vector<uint8_t> uid = randomUidBytes(info, random);
    uid[0] = kUidPrefix;
    uid[1] = t.maker;
    uid[2] = static_cast<uint8_t>((uid[2] & ~t.typeMask) | (t.typeByte & t.typeMask));
    uid[3] = static_cast<uint8_t>(uid[3] & ~t.fourthClear);
    return uid;
}

void showLabel(std::ostream &out, const CardRecord &card) {
    const LabelGeometry g = labelGeometry(card.type);
    for (size_t block = 0; block < g.blocks; ++block)
        out << "  Block " << std::setw(3) << block << "  " << toHex(card.memory.data() + block * g.blockSize, g.blockSize)
            << "\n";
    const uint8_t *system = card.memory.data() + g.systemOffset();
    uint8_t locks = system[LabelGeometry::kLockFlags];
    out << "  DSFID " << toHex(system + LabelGeometry::kDsfid, 1)
        << (locks & LabelGeometry::kDsfidLocked ? " (locked)" : "") << "  AFI " << toHex(system + LabelGeometry::kAfi, 1)
        << (locks & LabelGeometry::kAfiLocked ? " (locked)" : "") << "\n  Locked blocks:";
    size_t locked = 0;
    for (size_t block = 0; block < g.blocks; ++block)
        if (block < g.readOnlyBlocks || ((system[LabelGeometry::kLockBits + block / 8] >> (block % 8)) & 1)) {
            out << " " << block;
            ++locked;
        }
    out << (locked ? "\n" : " none\n");
}

} // namespace

LabelGeometry labelGeometry(CardType type) { return labelType(type).geometry; }

CardTypeInfo labelCardType(CardType type) {
    const LabelType &t = labelType(type);
    return {t.type.name(), t.title, t.summary, Iso15693Label::kUidSize, t.geometry.blockSize, t.geometry.units(), 0, 0,
            &blankLabel, &randomLabelUid, &showLabel, modelMaker<Iso15693Label>()};
}

} // namespace vorlix
