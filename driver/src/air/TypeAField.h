// The reader's ISO/IEC 14443-A front end: the carrier field of the type A
// cards (where answers differ the bits collide) and on top of it the
// reader's own sequences: request, the bit-oriented
// anticollision loop of a cascade level (which follows the 1 at every
// collision, so the outcome is always the same), select and halt.
#pragma once

#include "driver/src/air/BlockLink.h"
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
    // Anticollision and select through every cascade level: the whole UID
    // (and the last SAK).
    Status selectWholeUid(std::vector<uint8_t> &uid, uint8_t *lastSak = nullptr);
    Status halt();

    // ISO/IEC 14443-4: request (REQA or WUPA), select, then RATS; the UID
    // and the ATS (TL first, no CRC). A card whose SAK does not announce the
    // protocol stays selected and the activation is refused. A card still
    // activated is deselected first (so REQA no longer finds it).
    Status activate(uint8_t mode, std::vector<uint8_t> &uid, std::vector<uint8_t> &ats);
    // One command to the activated card; its answer.
    Status command(const std::vector<uint8_t> &apdu, std::vector<uint8_t> &answer);
    // S(DESELECT): the card goes to halt and needs activating again.
    Status deselect();

private:
    static constexpr uint8_t kSakIso14443_4 = 0x20;
    // The reader takes frames of 256 bytes and gives the card CID 0.
    static constexpr uint8_t kRatsParameter = 0x80;

    void endSession() override { m_link.close(); }
    Status transmitBlock(const std::vector<uint8_t> &block, std::vector<uint8_t> &answer);
    BlockLink::Transmit transmitter();

    BlockLink m_link;
};

} // namespace vorlix
