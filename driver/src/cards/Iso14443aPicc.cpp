#include "driver/src/cards/Iso14443aPicc.h"

#include <algorithm>

namespace vorlix {

namespace {

constexpr uint8_t kHalt[] = {0x50, 0x00};
constexpr uint8_t kNvbSelect = 0x70;
constexpr unsigned kCascadeBits = 40;

bool isHalt(const Frame &frame) {
    return frame.bytes.size() == 4 && frame.hasValidCrc() && frame.bytes[0] == kHalt[0] && frame.bytes[1] == kHalt[1];
}

// The bits of the frame from bit `from` on, as a number.
uint64_t bitsFrom(const Frame &frame, unsigned from) {
    uint64_t value = 0;
    for (unsigned i = from; i < frame.bits; ++i)
        if (frame.bit(i)) value |= uint64_t(1) << (i - from);
    return value;
}

Frame framedBits(uint64_t value, unsigned bits) {
    Frame frame;
    frame.bits = bits;
    frame.bytes.assign((bits + 7) / 8, 0);
    for (unsigned i = 0; i < bits; ++i)
        if ((value >> i) & 1) frame.bytes[i / 8] |= static_cast<uint8_t>(1 << (i % 8));
    return frame;
}

// The 40 bits of a cascade level (UID CLn and BCC), least significant bit
// of the first byte first, as one number.
uint64_t cascadeBits(const std::array<uint8_t, 5> &bytes) {
    uint64_t value = 0;
    for (int i = 4; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

} // namespace

Iso14443aPicc::Iso14443aPicc(CardRecord &record) : CardModel(record) {}

Iso14443aPicc::~Iso14443aPicc() = default;

void Iso14443aPicc::powerOn() {
    if (m_state != State::Off) return;
    m_state = State::Idle;
    m_wokenFromHalt = false;
}

void Iso14443aPicc::powerOff() {
    leaveActive();
    m_state = State::Off;
}

std::optional<Frame> Iso14443aPicc::receive(const Frame &frame) {
    if (m_state == State::Off || frame.bytes.empty()) return std::nullopt;
    if (frame.bits == 7) return onShortFrame(frame.bytes[0] & 0x7F);
    switch (m_state) {
    case State::Ready: return onReadyFrame(frame);
    case State::Active:
        if (!isHalt(frame)) return activeFrame(frame);
        leaveActive();
        m_state = State::Halt;
        return std::nullopt;
    default: return std::nullopt; // idle and halted cards wait for REQA or WUPA
    }
}

std::optional<Frame> Iso14443aPicc::onShortFrame(uint8_t command) {
    bool wakes = command == kWupA && m_state == State::Halt;
    if ((command == kReqA || command == kWupA) && (m_state == State::Idle || wakes)) {
        m_wokenFromHalt = wakes;
        m_state = State::Ready;
        m_level = 0;
        return atqa();
    }
    // A request reaches a ready or selected card as an unexpected command.
    if (m_state == State::Ready || m_state == State::Active) fallBack();
    return std::nullopt;
}

std::optional<Frame> Iso14443aPicc::onReadyFrame(const Frame &frame) {
    if (frame.bits < 16 || frame.bytes[0] != selectCode(m_level)) {
        fallBack();
        return std::nullopt;
    }
    if (frame.bytes[1] == kNvbSelect) return onSelect(frame);
    return onAnticollision(frame);
}

std::optional<Frame> Iso14443aPicc::onSelect(const Frame &frame) {
    std::array<uint8_t, 5> mine = cascadeBytes(m_level);
    bool matches =
        frame.bytes.size() == 9 && frame.hasValidCrc() && std::equal(mine.begin(), mine.end(), &frame.bytes[2]);
    if (!matches) {
        fallBack();
        return std::nullopt;
    }
    if (m_level + 1 < cascadeLevels()) {
        ++m_level;
        return Frame::withCrc({kSakUidIncomplete});
    }
    m_state = State::Active;
    onActivated();
    return Frame::withCrc({info().sak});
}

std::optional<Frame> Iso14443aPicc::onAnticollision(const Frame &frame) {
    // NVB: whole bytes sent (SEL and NVB included) in the high nibble,
    // further bits in the low one.
    uint8_t nvb = frame.bytes[1];
    unsigned wholeBytes = nvb >> 4, extraBits = nvb & 0x0F;
    unsigned known = wholeBytes >= 2 ? (wholeBytes - 2) * 8 + extraBits : kCascadeBits;
    if (extraBits > 7 || known >= kCascadeBits || frame.bits != 16 + known) {
        fallBack();
        return std::nullopt;
    }
    uint64_t mine = cascadeBits(cascadeBytes(m_level));
    uint64_t knownMask = (uint64_t(1) << known) - 1;
    if ((mine & knownMask) != bitsFrom(frame, 16)) return std::nullopt; // not this card: it stays ready
    return framedBits(mine >> known, kCascadeBits - known);
}

std::optional<Frame> Iso14443aPicc::activeFrame(const Frame &) {
    fallBack();
    return std::nullopt;
}

// Single, double and triple size UIDs: 4, 7 and 10 bytes.
int Iso14443aPicc::cascadeLevels() const { return static_cast<int>((record().uid.size() - 1) / 3); }

std::array<uint8_t, 5> Iso14443aPicc::cascadeBytes(int level) const {
    // Every level but the last carries the cascade tag and three UID bytes.
    const std::vector<uint8_t> &uid = record().uid;
    std::array<uint8_t, 5> bytes{};
    size_t from = static_cast<size_t>(level) * 3;
    if (level + 1 < cascadeLevels()) {
        bytes[0] = kCascadeTag;
        std::copy(uid.begin() + from, uid.begin() + from + 3, bytes.begin() + 1);
    } else {
        std::copy(uid.begin() + from, uid.begin() + from + 4, bytes.begin());
    }
    bytes[4] = bytes[0] ^ bytes[1] ^ bytes[2] ^ bytes[3];
    return bytes;
}

Frame Iso14443aPicc::atqa() const {
    return Frame::standard({static_cast<uint8_t>(info().atqa & 0xFF), static_cast<uint8_t>(info().atqa >> 8)});
}

Status Iso14443aPicc::refuse(Status status) {
    fallBack();
    return status;
}

void Iso14443aPicc::fallBack() {
    leaveActive();
    m_state = m_wokenFromHalt ? State::Halt : State::Idle;
}

void Iso14443aPicc::enterHalt() {
    leaveActive();
    m_state = State::Halt;
}

void Iso14443aPicc::leaveActive() {
    if (m_state == State::Active) onDeactivated();
}

Status Iso14443aPicc::authenticate(KeyType, int, const uint8_t *) { return refuse(Status::Refused); }
Status Iso14443aPicc::readBlock(int, uint8_t *) { return refuse(Status::Refused); }
Status Iso14443aPicc::writeBlock(int, const uint8_t *) { return refuse(Status::Refused); }
Status Iso14443aPicc::writePage(int, const uint8_t *) { return refuse(Status::Refused); }
Status Iso14443aPicc::changeValue(ValueOperation, int, uint32_t) { return refuse(Status::Refused); }
Status Iso14443aPicc::transfer(int) { return refuse(Status::Refused); }

} // namespace vorlix
