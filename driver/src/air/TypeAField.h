// The reader's ISO/IEC 14443-A front end: the carrier that powers the cards
// lying in the field, one frame out to all of them, and their answers merged
// as a receiver hears them (where answers differ the bits collide). On top
// of that the reader's own sequences: request, the bit-oriented
// anticollision loop of a cascade level (which follows the 1 at every
// collision, so the outcome is always the same), select and halt.
#pragma once

#include "driver/src/air/Frame.h"
#include "driver/src/cards/Iso14443aPicc.h"
#include "driver/src/common/Status.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace vorlix {

struct Reception {
    std::optional<Frame> frame;           // nothing when no card answered
    std::optional<unsigned> collisionBit; // the first bit the answers disagreed on
};

class TypeAField {
public:
    void setCards(std::vector<std::unique_ptr<Iso14443aPicc>> cards);
    void clear();
    bool isOn() const { return m_on; }
    void switchOn();
    void switchOff();

    Reception exchange(const Frame &frame);
    // The selected card, if any (there is at most one).
    Iso14443aPicc *activeCard();

    Status request(uint8_t mode, uint16_t &atqa);
    // UID CLn and BCC of one card of the cascade level.
    Status anticollision(int level, std::array<uint8_t, 5> &cascade);
    Status select(int level, const std::array<uint8_t, 5> &cascade, uint8_t &sak);
    // Anticollision and select through every cascade level: the whole UID.
    Status selectWholeUid(std::vector<uint8_t> &uid);
    Status halt();

private:
    std::vector<std::unique_ptr<Iso14443aPicc>> m_cards;
    bool m_on = false;
};

} // namespace vorlix
