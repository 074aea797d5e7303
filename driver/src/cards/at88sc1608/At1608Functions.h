// The reader's functions of the AT88SC1608 in the contact slot: reset, fuse,
// passwords, authentication, read and write by zone. Each finds the
// AT88SC1608 in the slot (NoCard when the slot is empty or holds another
// kind); what a call changed on the card, attempts counters included, is
// kept when its command ends. A write is cut at the chip's page boundaries
// (PageWrites.h).
#pragma once

#include "driver/src/air/FrontEndReach.h"

#include <cstdint>

namespace vorlix {

class At1608Card;

class At1608Functions {
public:
    explicit At1608Functions(FrontEndReach &reader);

    // The four bytes of the answer to reset.
    Status reset(int icdev, uint8_t *atr4);
    // q0q1: the host's Q0 then Q1; q1: Q1 again, which must agree.
    Status authenticate(int icdev, const uint8_t *q0q1, const uint8_t *q1);
    // index 0..7 the write password of set n, 8..15 the read password of set n - 8.
    Status verifyPassword(int icdev, uint8_t index, const uint8_t *password3);
    // zone 0..7 a user zone, 8 the configuration zone.
    Status read(int icdev, int address, int length, uint8_t zone, uint8_t *data);
    Status write(int icdev, int address, int length, const uint8_t *data, uint8_t zone);
    Status readFuse(int icdev, uint8_t *fuse);
    Status blowFuse(int icdev);

private:
    FrontEndReach &m_reader;
};

} // namespace vorlix
