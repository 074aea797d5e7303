#include "cardfiles/AccessText.h"

namespace cardfiles {

using cardfacts::Who;

std::string whoText(Who who) {
    switch (who) {
    case Who::Never: return "never";
    case Who::KeyA: return "key A";
    case Who::KeyB: return "key B";
    case Who::Both: break;
    }
    return "key A|B";
}

std::string dataRightsText(const cardfacts::DataBlockRights &r) {
    return "read: " + whoText(r.read) + "; write: " + whoText(r.write) + "; increment: " + whoText(r.increment) +
           "; decrement, transfer, restore: " + whoText(r.decrementTransferRestore);
}

std::string trailerRightsText(const cardfacts::TrailerRights &r) {
    return "key A read: " + whoText(r.keyARead) + ", write: " + whoText(r.keyAWrite) +
           "; access bits read: " + whoText(r.accessBitsRead) + ", write: " + whoText(r.accessBitsWrite) +
           "; key B read: " + whoText(r.keyBRead) + ", write: " + whoText(r.keyBWrite);
}

std::vector<AccessLine> accessInWords(const cardfacts::ClassicLayout &layout, int sector, const uint8_t accessBytes[3]) {
    std::optional<cardfacts::AccessConditions> ac = cardfacts::AccessConditions::decode(accessBytes);
    if (!ac) return {{"sector" + std::to_string(sector), "the inverted access bits do not match: the sector is blocked"}};
    std::vector<AccessLine> lines;
    int first = layout.firstBlock(sector), count = layout.blocksIn(sector);
    int perGroup = count == 4 ? 1 : 5;
    for (int g = 0; g < 3; ++g) {
        int from = first + g * perGroup, to = from + perGroup - 1;
        std::string what = "block" + std::to_string(from) + (to > from ? "-" + std::to_string(to) : "");
        lines.push_back({what, dataRightsText(cardfacts::dataBlockRights(ac->condition(g)))});
    }
    lines.push_back({"block" + std::to_string(layout.trailerOf(sector)), trailerRightsText(cardfacts::trailerRights(ac->condition(3)))});
    return lines;
}

} // namespace cardfiles
