#include "driver/src/air/TypeBField.h"

namespace vorlix {

namespace {

constexpr uint8_t kAllFamilies = 0x00; // AFI
constexpr uint8_t kOneSlot = 0x00;     // N = 1

} // namespace

Status TypeBField::request(bool wakeUp, std::vector<uint8_t> &atqb) {
    uint8_t param = static_cast<uint8_t>(kOneSlot | (wakeUp ? Iso14443bPicc::kWakeUp : 0));
    Reception r = exchange(Frame::standard({Iso14443bPicc::kApf, kAllFamilies, param}));
    if (!r.frame) return Status::NoCard;
    if (r.collisionBit) return Status::Collision;
    atqb = r.frame->bytes;
    return Status::Ok;
}

} // namespace vorlix
