// The reader's ISO/IEC 14443-B front end: the carrier field of the type B
// cards and the reader's request.
#pragma once

#include "driver/src/air/CarrierField.h"
#include "driver/src/cards/Iso14443bPicc.h"
#include "driver/src/common/Status.h"

#include <array>
#include <functional>
#include <vector>

namespace vorlix {

class TypeBField : public CarrierField<Iso14443bPicc> {
public:
    static constexpr uint8_t kAttrib = 0x1D, kHaltB = 0x50;
    static constexpr size_t kPupiSize = 4;

    // REQB (or WUPB) for every application family: the answer of a card
    // alone in its slot. A single slot first; when several cards answer at
    // once, 16 slots and their Slot-MARKERs, and the first card heard alone.
    Status request(bool wakeUp, std::vector<uint8_t> &atqb);
    // The answer of the last successful request (empty before any).
    const std::vector<uint8_t> &lastAnswer() const { return m_lastAnswer; }
    // ATTRIB of the card with the PUPI, and HLTB.
    Status attrib(const std::array<uint8_t, kPupiSize> &pupi);
    Status haltB(const std::array<uint8_t, kPupiSize> &pupi);

    // The first card of the kind for which `which` holds; the commands that
    // go to one card of a family reach its model through it.
    template <class Card> Card *find(const std::function<bool(const Card &)> &which) {
        for (auto &card : cards())
            if (auto *model = dynamic_cast<Card *>(card.get()); model && which(*model)) return model;
        return nullptr;
    }

private:
    Reception requestInSlots(uint8_t param);

    std::vector<uint8_t> m_lastAnswer;
};

} // namespace vorlix
