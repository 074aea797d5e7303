// A card of ISO/IEC 14443-B as the type B front end sees it: powered by the
// carrier, it answers the frames the reader sends to every card in the field
// (REQB/WUPB 05h with the AFI and the slot parameter, Slot-MARKER, ATTRIB 1Dh
// with its PUPI, HLTB 50h, and after ATTRIB the blocks of ISO/IEC 14443-4,
// S(DESELECT) among them). The virtual air makes no errors, so frames are
// their bytes without CRC_B. The reader's protocols 'r' (AT88RF020) and 's'
// (SR176, SRIX4K) use the same front end; cards of those families answer
// their own command sets.
#pragma once

#include "driver/src/air/Frame.h"
#include "driver/src/cards/CardModel.h"

#include <optional>

namespace vorlix {

class Iso14443bPicc : public CardModel {
public:
    static constexpr uint8_t kApf = 0x05;   // the anticollision prefix of REQB and WUPB
    static constexpr uint8_t kWakeUp = 0x08; // the parameter bit that makes REQB a WUPB

    using CardModel::CardModel;

    virtual void powerOn() = 0;
    virtual void powerOff() = 0;
    // One frame from the reader; the answer (an ATQB starts with 50h and the
    // PUPI), or nothing when the card keeps silent.
    virtual std::optional<Frame> receive(const Frame &frame) = 0;
};

} // namespace vorlix
