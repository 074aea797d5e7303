// An ISO/IEC 14443-B card that speaks ISO/IEC 14443-4. Powered, it is idle;
// REQB (or WUPB, which also wakes a halted card) with its AFI, or the AFI 00h
// of every family, makes it draw one of the N slots the request offers: in
// slot 1 it answers at once, else when the Slot-MARKER of its slot comes.
// Its ATQB is 50h, the PUPI (the card's 4-byte UID), four bytes of
// application data and three of protocol information. ATTRIB with its PUPI
// activates it with the reader's frame size and a CID, and the blocks of
// ISO/IEC 14443-4 follow, their commands going to the card's application.
// HLTB with its PUPI, or S(DESELECT) when active, halts it.
#pragma once

#include "driver/src/cards/Iso14443bPicc.h"
#include "driver/src/cards/iso14443_4/PiccBlockProtocol.h"

#include <array>
#include <random>

namespace vorlix {

class Iso14443bSmartCard : public Iso14443bPicc {
public:
    static constexpr uint8_t kAtqb = 0x50;
    static constexpr uint8_t kAttrib = 0x1D;
    static constexpr uint8_t kHaltB = 0x50;

    explicit Iso14443bSmartCard(CardRecord &record);

    void powerOn() override;
    void powerOff() override;
    std::optional<Frame> receive(const Frame &frame) override;

    // Application data: AFI, CRC_B of the application's AID, number of
    // applications.
    virtual std::array<uint8_t, 4> applicationData() const = 0;
    // Protocol information: bit rates, frame size code and protocol type,
    // FWI with ADC and FO.
    virtual std::array<uint8_t, 3> protocolInfo() const = 0;
    // One command, as the reader's I-blocks carried it; its answer.
    virtual std::vector<uint8_t> answer(const std::vector<uint8_t> &command) = 0;

protected:
    // ATTRIB has started the protocol: the application starts afresh.
    virtual void onProtocolStarted() {}

private:
    enum class State { Off, Idle, ReadyRequested, ReadyDeclared, Active, Halt };

    std::optional<Frame> onRequest(const std::vector<uint8_t> &frame);
    std::optional<Frame> onSlotMarker(unsigned slot);
    std::optional<Frame> onAttrib(const std::vector<uint8_t> &frame);
    std::optional<Frame> onHalt(const std::vector<uint8_t> &frame);
    std::optional<Frame> onBlock(const std::vector<uint8_t> &frame);
    bool isMine(const std::vector<uint8_t> &frame) const; // the PUPI in bytes 1..4
    bool answersAfi(uint8_t afi) const;
    Frame atqb() const;

    State m_state = State::Off;
    unsigned m_slot = 1;
    std::minstd_rand m_random; // the slot each request draws
    PiccBlockProtocol m_protocol;
};

} // namespace vorlix
