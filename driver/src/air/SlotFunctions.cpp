#include "driver/src/air/SlotFunctions.h"

#include <algorithm>

namespace vorlix {

namespace {

constexpr int kMaxApdu = 261; // header, Lc, 255 bytes of data, Le

} // namespace

SlotFunctions::SlotFunctions(FrontEndReach &reader) : m_reader(reader) {}

Status SlotFunctions::slotOf(int icdev, Slot slot, ContactSlot *&found) {
    if (Status s = m_reader.deviceReady(icdev); s != Status::Ok) return s;
    found = slot == Slot::Sam ? m_reader.samSlot() : m_reader.contactSlot();
    return found ? Status::Ok : Status::PortClosed;
}

Status SlotFunctions::copyOut(const std::vector<uint8_t> &bytes, uint8_t *out, uint8_t *length) {
    if (bytes.size() > 255) return Status::BadArgument; // more than a length byte counts
    std::copy(bytes.begin(), bytes.end(), out);
    *length = static_cast<uint8_t>(bytes.size());
    return Status::Ok;
}

Status SlotFunctions::powerUp(int icdev, Slot slot) {
    ContactSlot *found = nullptr;
    if (Status s = slotOf(icdev, slot, found); s != Status::Ok) return s;
    return found->powerUp();
}

Status SlotFunctions::setSamBaud(int icdev, uint8_t baud) {
    ContactSlot *found = nullptr;
    if (Status s = slotOf(icdev, Slot::Sam, found); s != Status::Ok) return s;
    if (baud > 1) return Status::BadArgument;
    return found->isOccupied() ? Status::Ok : Status::NoCard;
}

Status SlotFunctions::reset(int icdev, Slot slot, uint8_t *atr, uint8_t *length) {
    ContactSlot *found = nullptr;
    if (Status s = slotOf(icdev, slot, found); s != Status::Ok) return s;
    if (!atr || !length) return Status::BadArgument;
    std::vector<uint8_t> answer;
    if (Status s = found->reset(answer); s != Status::Ok) return s;
    return copyOut(answer, atr, length);
}

Status SlotFunctions::command(int icdev, Slot slot, const uint8_t *apdu, int apduLength, uint8_t *response,
                              uint8_t *length) {
    ContactSlot *found = nullptr;
    if (Status s = slotOf(icdev, slot, found); s != Status::Ok) return s;
    if (!apdu || !response || !length || apduLength < 1 || apduLength > kMaxApdu) return Status::BadArgument;
    std::vector<uint8_t> answer;
    if (!found->card()) return Status::NoCard;
    if (Status s = found->command({apdu, apdu + apduLength}, answer); s != Status::Ok) return s;
    return copyOut(answer, response, length);
}

} // namespace vorlix
