// Mifare Classic card images on the 1K and 4K panels: which blocks a write
// of the loaded memory sends, sector by sector, and what refuses it before
// anything is sent.
#pragma once

#include "ui/shell/CCardMemory.h"

#include <optional>
#include <vector>

namespace classic_image {

// The changed blocks of one sector, in address order; the trailer, when
// changed, is the last.
struct SectorWrite {
    int sector = 0;
    std::vector<int> blocks; // absolute block numbers
    bool trailer = false;
    bool operator==(const SectorWrite &) const = default;
};

struct WritePlan {
    std::vector<SectorWrite> sectors;
    // Why nothing may be sent: a changed block not wholly known (a trailer
    // whose key was never found), or a trailer whose access bits disagree
    // with their inverted copies (the card would lock the sector for good).
    std::optional<int> unknownBlock;
    std::optional<int> inconsistentSector;
    bool refused() const { return unknownBlock || inconsistentSector; }
};

// The write of the changed blocks of a whole card's memory (16 bytes a
// block, block 0 first). Block 0, the manufacturer block, is never written.
WritePlan PlanWrite(const CCardMemory &memory);

} // namespace classic_image
