// The reader's ISO/IEC 14443-A front end: the carrier field of the type A
// cards (where answers differ the bits collide) and on top of it the
// reader's own sequences: request, the bit-oriented
// anticollision loop of a cascade level (which follows the 1 at every
// collision, so the outcome is always the same), select and halt.
#pragma once

#include "driver/src/air/CarrierField.h"
#include "driver/src/cards/Iso14443aPicc.h"
#include "driver/src/common/Status.h"

#include <array>
#include <vector>

namespace vorlix {

class TypeAField : public CarrierField<Iso14443aPicc> {
public:
    // The selected card, if any (there is at most one).
    Iso14443aPicc *activeCard();

    Status request(uint8_t mode, uint16_t &atqa);
    // UID CLn and BCC of one card of the cascade level.
    Status anticollision(int level, std::array<uint8_t, 5> &cascade);
    Status select(int level, const std::array<uint8_t, 5> &cascade, uint8_t &sak);
    // Anticollision and select through every cascade level: the whole UID.
    Status selectWholeUid(std::vector<uint8_t> &uid);
    Status halt();
};

} // namespace vorlix
