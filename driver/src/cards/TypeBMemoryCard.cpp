#include "driver/src/cards/TypeBMemoryCard.h"

#include "driver/src/air/TypeBField.h"

#include <algorithm>

namespace vorlix {

namespace {

constexpr uint8_t kSlotCountMask = 0x07;
constexpr uint8_t kMaxSlotCode = 4; // N = 16

} // namespace

void TypeBMemoryCard::powerOn() { m_state = State::Idle; }

void TypeBMemoryCard::powerOff() {
    m_state = State::Off;
    onSessionEnd();
}

std::array<uint8_t, 4> TypeBMemoryCard::pupi() const {
    std::array<uint8_t, 4> pupi{};
    const std::vector<uint8_t> &uid = record().uid;
    std::copy_n(uid.begin(), std::min(uid.size(), pupi.size()), pupi.begin());
    return pupi;
}

std::optional<Frame> TypeBMemoryCard::receive(const Frame &frame) {
    const std::vector<uint8_t> &b = frame.bytes;
    if (m_state == State::Off || b.empty()) return std::nullopt;
    if (b.size() == 3 && b[0] == kApf) return onRequest(frame);
    if (b.size() == 1 && (b[0] & 0x0F) == kApf) return onSlotMarker((b[0] >> 4) + 1u);
    if (b[0] == TypeBField::kAttrib && takesAttrib() && m_state == State::Ready && addressesMe(frame, 9)) {
        m_state = State::Active;
        return Frame::standard({0x00}); // MBLI 0, CID 0
    }
    if (b[0] == TypeBField::kHaltB && hasAnswered() && addressesMe(frame, 5)) {
        m_state = State::Halt;
        onSessionEnd();
        return Frame::standard({0x00});
    }
    return std::nullopt;
}

std::optional<Frame> TypeBMemoryCard::onRequest(const Frame &frame) {
    uint8_t param = frame.bytes[2];
    bool wakeUp = param & kWakeUp;
    if (m_state == State::Active || (m_state == State::Halt && !wakeUp)) return std::nullopt;
    unsigned slots = 1u << std::min<uint8_t>(param & kSlotCountMask, kMaxSlotCode);
    const std::vector<uint8_t> &uid = record().uid;
    m_slot = 1 + (uid.empty() ? 0 : uid.back() % slots);
    if (m_slot != 1) {
        m_state = State::Waiting;
        return std::nullopt;
    }
    m_state = State::Ready;
    return answer();
}

std::optional<Frame> TypeBMemoryCard::onSlotMarker(unsigned slot) {
    if (m_state != State::Waiting || slot != m_slot) return std::nullopt;
    m_state = State::Ready;
    return answer();
}

bool TypeBMemoryCard::addressesMe(const Frame &frame, size_t minimumSize) const {
    std::array<uint8_t, 4> mine = pupi();
    return frame.bytes.size() >= minimumSize && std::equal(mine.begin(), mine.end(), frame.bytes.begin() + 1);
}

} // namespace vorlix
