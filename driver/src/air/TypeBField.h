// The reader's ISO 14443-B front end: the carrier field of the type B cards
// and the reader's sequences on it. The request (REQB or WUPB, every
// application family) first offers one slot; when answers collide it offers
// more and calls each slot with its Slot-MARKER, until one card answers
// alone. The card whose ATQB the request gave is the one the next command
// reaches: the reader activates it then with ATTRIB and speaks ISO/IEC
// 14443-4 with it until it is deselected, halted or another request is made
// (which deselects it first).
#pragma once

#include "driver/src/air/BlockLink.h"
#include "driver/src/air/CarrierField.h"
#include "driver/src/cards/Iso14443bPicc.h"
#include "driver/src/common/Status.h"

#include <array>
#include <optional>
#include <vector>

namespace vorlix {

class TypeBField : public CarrierField<Iso14443bPicc> {
public:
    static constexpr size_t kAtqbSize = 12; // 50h, PUPI, application data, protocol info
    static constexpr size_t kPupiSize = 4;
    static constexpr uint8_t kAttrib = 0x1D, kHaltB = 0x50;

    Status request(bool wakeUp, std::vector<uint8_t> &atqb);
    // The answer of the last successful request (empty before any).
    const std::vector<uint8_t> &lastAnswer() const { return m_lastAnswer; }
    // The card of the last ATQB, while the reader has not let it go.
    Iso14443bPicc *chosenCard();
    // One command to the chosen card (activated with ATTRIB first); its answer.
    Status command(const std::vector<uint8_t> &apdu, std::vector<uint8_t> &answer);
    // S(DESELECT) to the activated card: it goes to halt.
    Status deselect();
    // HLTB to the chosen card.
    Status halt();

    // For the memory cards that speak their own commands after ATTRIB: ATTRIB
    // and HLTB of the card with the PUPI.
    Status attrib(const std::array<uint8_t, kPupiSize> &pupi);
    Status haltB(const std::array<uint8_t, kPupiSize> &pupi);

private:
    // Slot counts offered one round after the other: 1, then 4, then 16.
    static constexpr uint8_t kSlotCodes[] = {0, 2, 4, 4, 4};

    std::optional<std::vector<uint8_t>> requestRound(bool wakeUp, uint8_t slotCode, bool &collided);
    Status attribChosen();
    void endSession() override;
    Status transmitBlock(const std::vector<uint8_t> &block, std::vector<uint8_t> &answer);

    std::vector<uint8_t> m_chosen; // the ATQB of the card the commands go to
    std::vector<uint8_t> m_lastAnswer;
    BlockLink m_link;
};

} // namespace vorlix
