#include "driver/src/air/TypeAField.h"

#include "driver/src/air/BlockFormat.h"

namespace vorlix {

namespace {

constexpr unsigned kCascadeBits = 40;
constexpr uint8_t kRats = 0xE0;
constexpr int kMaxCascadeLevels = 3;

Frame anticollisionFrame(int level, uint64_t known, unsigned knownBits) {
    Frame frame;
    frame.bits = 16 + knownBits;
    frame.bytes = {Iso14443aPicc::selectCode(level), static_cast<uint8_t>((2 + knownBits / 8) << 4 | (knownBits % 8))};
    for (unsigned i = 0; i < (knownBits + 7) / 8; ++i) frame.bytes.push_back(static_cast<uint8_t>(known >> (8 * i)));
    if (knownBits % 8) frame.bytes.back() &= static_cast<uint8_t>((1 << (knownBits % 8)) - 1);
    return frame;
}

} // namespace

Iso14443aPicc *TypeAField::activeCard() {
    for (auto &card : cards())
        if (card->isActive()) return card.get();
    return nullptr;
}

Status TypeAField::request(uint8_t mode, uint16_t &atqa) {
    // Cards of different types answer different ATQAs; a reader takes the
    // collided answer as it comes.
    Reception r = exchange(Frame::shortFrame(mode));
    if (!r.frame) return Status::NoCard;
    atqa = static_cast<uint16_t>(r.frame->bytes[0] | r.frame->bytes[1] << 8);
    return Status::Ok;
}

Status TypeAField::anticollision(int level, std::array<uint8_t, 5> &cascade) {
    uint64_t known = 0;
    unsigned knownBits = 0;
    // Every round learns at least one more bit.
    while (knownBits < kCascadeBits) {
        Reception r = exchange(anticollisionFrame(level, known, knownBits));
        if (!r.frame) return Status::NoCard;
        unsigned take = r.collisionBit ? *r.collisionBit : r.frame->bits;
        for (unsigned i = 0; i < take; ++i)
            if (r.frame->bit(i)) known |= uint64_t(1) << (knownBits + i);
        knownBits += take;
        if (r.collisionBit) known |= uint64_t(1) << knownBits++; // follow the 1
    }
    for (int i = 0; i < 5; ++i) cascade[i] = static_cast<uint8_t>(known >> (8 * i));
    return Status::Ok;
}

Status TypeAField::select(int level, const std::array<uint8_t, 5> &cascade, uint8_t &sak) {
    std::vector<uint8_t> command{Iso14443aPicc::selectCode(level), 0x70};
    command.insert(command.end(), cascade.begin(), cascade.end());
    // Only the card with this UID answers: SAK and CRC_A.
    Reception r = exchange(Frame::withCrc(std::move(command)));
    if (!r.frame) return Status::NoCard;
    sak = r.frame->bytes[0];
    return Status::Ok;
}

Status TypeAField::selectWholeUid(std::vector<uint8_t> &uid, uint8_t *lastSak) {
    uid.clear();
    for (int level = 0; level < kMaxCascadeLevels; ++level) {
        std::array<uint8_t, 5> cascade{};
        uint8_t sak = 0;
        if (Status s = anticollision(level, cascade); s != Status::Ok) return s;
        if (Status s = select(level, cascade, sak); s != Status::Ok) return s;
        bool complete = !(sak & Iso14443aPicc::kSakUidIncomplete);
        // Every level but the last starts with the cascade tag.
        uid.insert(uid.end(), cascade.begin() + (complete ? 0 : 1), cascade.begin() + 4);
        if (lastSak) *lastSak = sak;
        if (complete) return Status::Ok;
    }
    return Status::NoCard;
}

Status TypeAField::halt() {
    bool wasSelected = activeCard() != nullptr;
    exchange(Frame::withCrc({0x50, 0x00}));
    return wasSelected ? Status::Ok : Status::NoCard;
}

Status TypeAField::activate(uint8_t mode, std::vector<uint8_t> &uid, std::vector<uint8_t> &ats) {
    // The card activated before leaves the protocol as it should: deselected,
    // it halts, and only WUPA finds it again.
    if (m_link.isOpen()) deselect();
    uint16_t atqa = 0;
    uint8_t sak = 0;
    if (Status s = request(mode, atqa); s != Status::Ok) return s;
    if (Status s = selectWholeUid(uid, &sak); s != Status::Ok) return s;
    if (!(sak & kSakIso14443_4)) return Status::Refused;
    if (Status s = transmitBlock({kRats, kRatsParameter}, ats); s != Status::Ok) return s;
    // TL counts itself; T0, when there, holds the card's frame size code.
    if (ats.empty() || ats[0] != ats.size()) return Status::Refused;
    m_link.open(block::frameSize(ats.size() > 1 ? ats[1] & 0x0F : 2));
    return Status::Ok;
}

Status TypeAField::command(const std::vector<uint8_t> &apdu, std::vector<uint8_t> &answer) {
    return m_link.exchange(apdu, answer, transmitter());
}

Status TypeAField::deselect() { return m_link.deselect(transmitter()); }

Status TypeAField::transmitBlock(const std::vector<uint8_t> &block, std::vector<uint8_t> &answer) {
    Reception r = exchange(Frame::withCrc(block));
    if (!r.frame) return Status::NoCard;
    if (r.collisionBit) return Status::Collision;
    if (!r.frame->hasValidCrc()) return Status::CrcError;
    answer.assign(r.frame->bytes.begin(), r.frame->bytes.end() - block::kCrcSize);
    return Status::Ok;
}

BlockLink::Transmit TypeAField::transmitter() {
    return [this](const std::vector<uint8_t> &block, std::vector<uint8_t> &answer) {
        return transmitBlock(block, answer);
    };
}

} // namespace vorlix
