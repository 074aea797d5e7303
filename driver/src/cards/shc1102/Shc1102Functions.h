// The reader's functions of the SHC1102 (ISO 14443-A): authentication with
// the card's password, block read and write. The reader selects the card the
// last request woke when none is selected yet, as the SHC1102 commands need.
#pragma once

#include "driver/src/air/FrontEndReach.h"

#include <cstdint>

namespace vorlix {

class Shc1102Card;

class Shc1102Functions {
public:
    explicit Shc1102Functions(FrontEndReach &reader);

    Status authenticate(int icdev, const uint8_t *password4);
    // 4 bytes.
    Status read(int icdev, uint8_t block, uint8_t *data, uint8_t *length);
    Status write(int icdev, uint8_t block, const uint8_t *data4);

private:
    Status selectedCard(int icdev, Shc1102Card *&card);

    FrontEndReach &m_reader;
};

} // namespace vorlix
