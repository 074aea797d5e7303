// The reader's functions of the AT24Cxx EEPROM cards in the contact slot:
// read and write. Each finds the AT24C card in the slot (NoCard when the slot
// is empty or holds another kind); a write is cut at the chip's page
// boundaries (PageWrites.h).
#pragma once

#include "driver/src/air/FrontEndReach.h"

#include <cstdint>

namespace vorlix {

class At24Card;

class At24Functions {
public:
    explicit At24Functions(FrontEndReach &reader);

    // Addresses from 0; length 1 .. the card's capacity less the address.
    Status read(int icdev, int address, int length, uint8_t *data);
    Status write(int icdev, int address, int length, const uint8_t *data);

private:
    FrontEndReach &m_reader;
};

} // namespace vorlix
