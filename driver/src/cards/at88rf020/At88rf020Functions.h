// The reader's functions of the AT88RF020 (ISO 14443-B): its password check,
// page read and write, lock, count and deselect. They act on the card the
// last request (rf_atqb) answered, activated by ATTRIB with the PUPI of that
// answer the first time a command needs it.
#pragma once

#include "driver/src/air/FrontEndReach.h"

#include <cstdint>

namespace vorlix {

class At88rf020Card;

class At88rf020Functions {
public:
    explicit At88rf020Functions(FrontEndReach &reader);

    Status check(int icdev, const uint8_t *password8);
    // 8 bytes.
    Status read(int icdev, uint8_t page, uint8_t *data, uint8_t *length);
    Status write(int icdev, uint8_t page, const uint8_t *data8);
    Status lock(int icdev, const uint8_t *lock4);
    Status count(int icdev, const uint8_t *signature6);
    // HLTB: the card keeps silent until the carrier goes off or WUPB.
    Status deselect(int icdev);

private:
    Status activeCard(int icdev, At88rf020Card *&card);

    FrontEndReach &m_reader;
};

} // namespace vorlix
