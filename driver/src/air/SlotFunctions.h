// The reader's functions for the cards in its slots: the contact card
// (power up, reset, commands) and the SAM (baud rate, reset, commands).
#pragma once

#include "driver/src/air/ContactSlot.h"
#include "driver/src/air/FrontEndReach.h"

namespace vorlix {

enum class Slot { Contact, Sam };

class SlotFunctions {
public:
    explicit SlotFunctions(FrontEndReach &reader);

    Status powerUp(int icdev, Slot slot);
    // baud 0 is 9600, 1 38400 bit/s.
    Status setSamBaud(int icdev, uint8_t baud);
    Status reset(int icdev, Slot slot, uint8_t *atr, uint8_t *length);
    Status command(int icdev, Slot slot, const uint8_t *apdu, int apduLength, uint8_t *response, uint8_t *length);

private:
    Status slotOf(int icdev, Slot slot, ContactSlot *&found);
    static Status copyOut(const std::vector<uint8_t> &bytes, uint8_t *out, uint8_t *length);

    FrontEndReach &m_reader;
};

} // namespace vorlix
