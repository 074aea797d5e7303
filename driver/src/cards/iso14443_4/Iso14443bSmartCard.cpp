#include "driver/src/cards/iso14443_4/Iso14443bSmartCard.h"

#include "driver/src/air/BlockFormat.h"

#include <algorithm>

namespace vorlix {

namespace {

constexpr uint8_t kWakeUpBit = 0x08;
constexpr uint8_t kSlotCodeMask = 0x07;
constexpr uint8_t kMarkerMask = 0x0F; // low nibble of a Slot-MARKER: the anticollision prefix
constexpr size_t kRequestSize = 3;    // APf, AFI, PARAM
constexpr size_t kAttribMinSize = 9;  // 1Dh, PUPI, Param 1..4
constexpr size_t kHaltSize = 5;       // 50h, PUPI

// The slot a card draws differs from card to card (its seed is its PUPI),
// yet is the same in every run.
unsigned seedOf(const std::vector<uint8_t> &pupi) {
    unsigned seed = 1;
    for (uint8_t b : pupi) seed = seed * 257 + b;
    return seed;
}

} // namespace

Iso14443bSmartCard::Iso14443bSmartCard(CardRecord &record) : Iso14443bPicc(record), m_random(seedOf(record.uid)) {}

void Iso14443bSmartCard::powerOn() {
    if (m_state == State::Off) m_state = State::Idle;
}

void Iso14443bSmartCard::powerOff() {
    m_protocol.stop();
    m_state = State::Off;
}

std::optional<Frame> Iso14443bSmartCard::receive(const Frame &frame) {
    const std::vector<uint8_t> &b = frame.bytes;
    if (m_state == State::Off || b.empty()) return std::nullopt;
    if (m_state == State::Active) {
        if (b[0] == kHaltB && b.size() == kHaltSize) return onHalt(b);
        return onBlock(b);
    }
    if (b[0] == kApf && b.size() == kRequestSize) return onRequest(b);
    if ((b[0] & kMarkerMask) == kApf && b.size() == 1) return onSlotMarker((b[0] >> 4) + 1u);
    if (b[0] == kAttrib && b.size() >= kAttribMinSize) return onAttrib(b);
    if (b[0] == kHaltB && b.size() == kHaltSize) return onHalt(b);
    return std::nullopt;
}

std::optional<Frame> Iso14443bSmartCard::onRequest(const std::vector<uint8_t> &frame) {
    bool wakeUp = (frame[2] & kWakeUpBit) != 0;
    bool listens = m_state == State::Idle || m_state == State::ReadyRequested || m_state == State::ReadyDeclared ||
                   (wakeUp && m_state == State::Halt);
    if (!listens || !answersAfi(frame[1])) return std::nullopt;
    unsigned slots = 1u << std::min<unsigned>(frame[2] & kSlotCodeMask, 4);
    m_slot = 1 + static_cast<unsigned>(m_random() % slots);
    if (m_slot != 1) {
        m_state = State::ReadyRequested;
        return std::nullopt;
    }
    m_state = State::ReadyDeclared;
    return atqb();
}

std::optional<Frame> Iso14443bSmartCard::onSlotMarker(unsigned slot) {
    if (m_state != State::ReadyRequested || slot != m_slot) return std::nullopt;
    m_state = State::ReadyDeclared;
    return atqb();
}

std::optional<Frame> Iso14443bSmartCard::onAttrib(const std::vector<uint8_t> &frame) {
    if (m_state != State::ReadyDeclared || !isMine(frame)) return std::nullopt;
    uint8_t cid = frame[8] & 0x0F;
    if (cid == 0x0F) return std::nullopt; // reserved
    m_protocol.start(block::frameSize(frame[6] & 0x0F), cid);
    m_state = State::Active;
    onProtocolStarted();
    // MBLI 0 (no limit told) and the CID; no higher layer answer.
    return Frame::standard({cid});
}

std::optional<Frame> Iso14443bSmartCard::onHalt(const std::vector<uint8_t> &frame) {
    bool halts = m_state == State::ReadyDeclared || m_state == State::Active;
    if (!halts || !isMine(frame)) return std::nullopt;
    m_protocol.stop();
    m_state = State::Halt;
    return Frame::standard({0x00});
}

std::optional<Frame> Iso14443bSmartCard::onBlock(const std::vector<uint8_t> &frame) {
    PiccBlockProtocol::Reply reply =
        m_protocol.receive(frame, [this](const std::vector<uint8_t> &command) { return answer(command); });
    if (reply.deselected) m_state = State::Halt;
    if (!reply.block) return std::nullopt;
    return Frame::standard(std::move(*reply.block));
}

bool Iso14443bSmartCard::isMine(const std::vector<uint8_t> &frame) const {
    return std::equal(record().uid.begin(), record().uid.end(), frame.begin() + 1);
}

bool Iso14443bSmartCard::answersAfi(uint8_t afi) const {
    uint8_t mine = applicationData()[0];
    if (afi == 0x00 || afi == mine) return true;
    // A family with sub-family 0 asks every card of the family.
    return (afi & 0x0F) == 0 && (afi & 0xF0) == (mine & 0xF0);
}

Frame Iso14443bSmartCard::atqb() const {
    std::vector<uint8_t> bytes{kAtqb};
    bytes.insert(bytes.end(), record().uid.begin(), record().uid.end());
    std::array<uint8_t, 4> data = applicationData();
    std::array<uint8_t, 3> protocol = protocolInfo();
    bytes.insert(bytes.end(), data.begin(), data.end());
    bytes.insert(bytes.end(), protocol.begin(), protocol.end());
    return Frame::standard(std::move(bytes));
}

} // namespace vorlix
