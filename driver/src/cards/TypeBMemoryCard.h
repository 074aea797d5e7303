// A memory card of ISO/IEC 14443-B (AT88RF020, TRH1064): powered by the
// carrier it is idle; REQB or WUPB with its AFI (or 00h, every family) and
// the number of slots N makes it answer in the slot it chose, at once in
// slot 1 or at the Slot-MARKER of its slot; it is then ready. ATTRIB with its
// PUPI makes it active, HLTB halts it, and only WUPB wakes it from halt.
// The virtual air has no randomness: a card's slot follows from the last
// byte of its UID, so that cards of different UIDs part in 16 slots.
//
// The commands of the chip after the request are the model's own
// functions, called by the reader's functions of the family.
#pragma once

#include "driver/src/cards/Iso14443bPicc.h"

#include <array>
#include <vector>

namespace vorlix {

class TypeBMemoryCard : public Iso14443bPicc {
public:
    static constexpr uint8_t kAtqbCode = 0x50;

    using Iso14443bPicc::Iso14443bPicc;

    void powerOn() override;
    void powerOff() override;
    std::optional<Frame> receive(const Frame &frame) override;

    // Answered a request (ready), or activated by ATTRIB.
    bool hasAnswered() const { return m_state == State::Ready || m_state == State::Active; }
    bool isActive() const { return m_state == State::Active; }
    std::array<uint8_t, 4> pupi() const;

protected:
    // The answer to REQB/WUPB.
    virtual std::vector<uint8_t> answerToRequest() const = 0;
    // Whether ATTRIB activates the card (chips without it are addressed
    // once they answered).
    virtual bool takesAttrib() const { return true; }
    // The card leaves its session: halted, powered off.
    virtual void onSessionEnd() {}

private:
    enum class State { Off, Idle, Waiting, Ready, Active, Halt };

    std::optional<Frame> onRequest(const Frame &frame);
    std::optional<Frame> onSlotMarker(unsigned slot);
    bool addressesMe(const Frame &frame, size_t minimumSize) const;
    Frame answer() const { return Frame::standard(answerToRequest()); }

    State m_state = State::Off;
    unsigned m_slot = 1;
};

} // namespace vorlix
