#include "driver/src/air/TypeBField.h"

namespace vorlix {

namespace {

constexpr uint8_t kAllFamilies = 0x00; // AFI
constexpr uint8_t kOneSlot = 0x00;     // N = 1
constexpr uint8_t kSixteenSlots = 0x04; // N = 16
constexpr unsigned kSlots = 16;

// The Slot-MARKER of slot n (2..16): APn, the slot number less one in the
// upper nibble and the anticollision prefix's 5 below it.
Frame slotMarker(unsigned n) {
    return Frame::standard({static_cast<uint8_t>(((n - 1) << 4) | Iso14443bPicc::kApf)});
}

bool heardAlone(const Reception &r) { return r.frame && !r.collisionBit; }

} // namespace

Status TypeBField::request(bool wakeUp, std::vector<uint8_t> &atqb) {
    uint8_t wake = wakeUp ? Iso14443bPicc::kWakeUp : 0;
    Reception r = exchange(Frame::standard({Iso14443bPicc::kApf, kAllFamilies, static_cast<uint8_t>(kOneSlot | wake)}));
    if (!r.frame) return Status::NoCard;
    if (r.collisionBit) r = requestInSlots(static_cast<uint8_t>(kSixteenSlots | wake));
    if (!r.frame) return Status::Collision;
    atqb = r.frame->bytes;
    m_lastAnswer = atqb;
    return Status::Ok;
}

Reception TypeBField::requestInSlots(uint8_t param) {
    // The cards that collided wait in the slot each chose; the other slots
    // are called in turn, and the first answer heard alone wins.
    Reception r = exchange(Frame::standard({Iso14443bPicc::kApf, kAllFamilies, param}));
    for (unsigned n = 2; !heardAlone(r) && n <= kSlots; ++n) r = exchange(slotMarker(n));
    return heardAlone(r) ? r : Reception{};
}

Status TypeBField::attrib(const std::array<uint8_t, kPupiSize> &pupi) {
    // Parameters: default SOF/EOF and TR0/TR1, 106 kbit/s both ways, frames
    // of up to 256 bytes, protocol type 1, CID 0.
    std::vector<uint8_t> frame{kAttrib};
    frame.insert(frame.end(), pupi.begin(), pupi.end());
    frame.insert(frame.end(), {0x00, 0x08, 0x01, 0x00});
    Reception r = exchange(Frame::standard(frame));
    if (!r.frame) return Status::NoCard;
    return r.collisionBit ? Status::Collision : Status::Ok;
}

Status TypeBField::haltB(const std::array<uint8_t, kPupiSize> &pupi) {
    std::vector<uint8_t> frame{kHaltB};
    frame.insert(frame.end(), pupi.begin(), pupi.end());
    Reception r = exchange(Frame::standard(frame));
    return r.frame ? Status::Ok : Status::NoCard;
}

} // namespace vorlix
