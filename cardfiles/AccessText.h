// A sector's access conditions in English words, as the JSON image writes
// them beside the access bytes: what each group of data blocks and the
// trailer allow, and to which key.
#pragma once

#include "cardfacts/ClassicAccess.h"
#include "cardfacts/ClassicLayout.h"

#include <string>
#include <vector>

namespace cardfiles {

struct AccessLine {
    std::string what;  // "block0", "block128-132", "block3" (the trailer)
    std::string words; // "read: key A|B; write: never; ..."
};

std::string whoText(cardfacts::Who who);
std::string dataRightsText(const cardfacts::DataBlockRights &rights);
std::string trailerRightsText(const cardfacts::TrailerRights &rights);
// One line for each group of the sector; one line saying so when the
// inverted bits do not match.
std::vector<AccessLine> accessInWords(const cardfacts::ClassicLayout &layout, int sector, const uint8_t accessBytes[3]);

} // namespace cardfiles
