#include "driver/src/cards/shortrange/ShortRangeFunctions.h"

#include "driver/src/cards/FamilyModel.h"
#include "driver/src/cards/shortrange/Sr176Card.h"
#include "driver/src/cards/shortrange/Srix4kCard.h"

#include <algorithm>

namespace vorlix {

namespace {

constexpr unsigned kSlots = 16;

bool heardAlone(const Reception &r) { return r.frame && !r.collisionBit && r.frame->bytes.size() == 1; }

// A write has no answer, so the reader judges it by the block read before and
// after. The chip took it when the block changed, or holds the data already:
// an OTP block or a lock register holds what the chip made of the data, and
// the caller reads that back. A block that stayed as it was and is not the
// data was kept out (protected or locked, a counter asked to count up, OTP
// bits asked to come back to 1): nothing changed, and that is a refusal.
bool tookTheWrite(const std::vector<uint8_t> &before, const std::vector<uint8_t> &after, const uint8_t *data) {
    return after != before || std::equal(after.begin(), after.end(), data);
}

} // namespace

ShortRangeFunctions::ShortRangeFunctions(FrontEndReach &reader) : m_reader(reader) {}

Status ShortRangeFunctions::findChip(TypeBField &front, uint8_t &chipId) {
    Reception r = front.exchange(Frame::standard({ShortRangeCard::kInitiate, ShortRangeCard::kInitiateParam}));
    if (!r.frame) return Status::NoCard;
    if (r.collisionBit) {
        // Each chip answers in the slot the low bits of its chip ID name.
        r = front.exchange(Frame::standard({ShortRangeCard::kInitiate, ShortRangeCard::kPcall16Param}));
        for (unsigned n = 1; !heardAlone(r) && n < kSlots; ++n)
            r = front.exchange(Frame::standard({static_cast<uint8_t>(n << 4 | ShortRangeCard::kSlotMarker)}));
    }
    if (!heardAlone(r)) return Status::Collision;
    chipId = r.frame->bytes[0];
    return Status::Ok;
}

Status ShortRangeFunctions::select(int icdev, uint8_t *chipId) {
    if (Status s = m_reader.deviceReady(icdev); s != Status::Ok) return s;
    if (!chipId) return Status::BadArgument;
    TypeBField *front = m_reader.typeBField();
    if (!front) return Status::NoCard;
    uint8_t id = 0;
    if (Status s = findChip(*front, id); s != Status::Ok) return s;
    Bytes answer;
    if (Status s = command(*front, {ShortRangeCard::kSelect, id}, answer); s != Status::Ok) return s;
    if (answer != Bytes{id}) return Status::NoCard;
    chipId[0] = id;
    return Status::Ok;
}

Status ShortRangeFunctions::command(TypeBField &front, const Bytes &frame, Bytes &answer) {
    Reception r = front.exchange(Frame::standard(frame));
    if (!r.frame) return Status::NoCard;
    if (r.collisionBit) return Status::Collision;
    answer = r.frame->bytes;
    return Status::Ok;
}

template <class Card> Status ShortRangeFunctions::selected(int icdev, Card *&card) {
    if (Status s = m_reader.deviceReady(icdev); s != Status::Ok) return s;
    TypeBField *front = m_reader.typeBField();
    if (!front) return Status::NoCard;
    ShortRangeCard *chip = modelIn<ShortRangeCard>(*front, [](const ShortRangeCard &c) { return c.isSelected(); });
    if (!chip) return Status::NoCard;
    card = dynamic_cast<Card *>(chip);
    return card ? Status::Ok : Status::Refused; // a chip of the other type does not have the block
}

template <class Card> Status ShortRangeFunctions::read(int icdev, uint8_t block, uint8_t *data, uint8_t *length) {
    if (!data || !length) return Status::BadArgument;
    Card *card = nullptr;
    if (Status s = selected(icdev, card); s != Status::Ok) return s;
    Bytes answer;
    if (Status s = readBlock(*m_reader.typeBField(), block, answer); s != Status::Ok) return s;
    std::copy(answer.begin(), answer.end(), data);
    *length = static_cast<uint8_t>(answer.size());
    return Status::Ok;
}

Status ShortRangeFunctions::readBlock(TypeBField &front, uint8_t block, Bytes &answer) {
    Status s = command(front, {ShortRangeCard::kReadBlock, block}, answer);
    return s == Status::NoCard ? Status::Refused : s; // the chip keeps silent for a block it lacks
}

template <class Card>
Status ShortRangeFunctions::write(int icdev, uint8_t block, const uint8_t *data, Bytes *readBack) {
    if (!data) return Status::BadArgument;
    Card *card = nullptr;
    if (Status s = selected(icdev, card); s != Status::Ok) return s;
    TypeBField &front = *m_reader.typeBField();
    Bytes frame{ShortRangeCard::kWriteBlock, block};
    frame.insert(frame.end(), data, data + Card::kBlockSize);
    Bytes before, answer;
    if (Status s = readBlock(front, block, before); s != Status::Ok) return s;
    front.exchange(Frame::standard(frame));
    if (Status s = readBlock(front, block, answer); s != Status::Ok) return s;
    if (readBack) {
        *readBack = answer;
        return Status::Ok;
    }
    return tookTheWrite(before, answer, data) ? Status::Ok : Status::Refused;
}

Status ShortRangeFunctions::sr176Read(int icdev, uint8_t block, uint8_t *data, uint8_t *length) {
    return read<Sr176Card>(icdev, block, data, length);
}

Status ShortRangeFunctions::sr176Write(int icdev, uint8_t block, const uint8_t *data2) {
    return write<Sr176Card>(icdev, block, data2);
}

Status ShortRangeFunctions::sr176Protect(int icdev, uint8_t lockBits) {
    const uint8_t data[Sr176Card::kBlockSize] = {0x00, lockBits};
    Bytes readBack;
    if (Status s = write<Sr176Card>(icdev, Sr176Card::kLockBlock, data, &readBack); s != Status::Ok) return s;
    if ((readBack[1] & lockBits) != lockBits) return Status::Refused; // block 15 itself protected
    Bytes answer;
    uint8_t id = readBack[0];
    if (Status s = command(*m_reader.typeBField(), {ShortRangeCard::kSelect, id}, answer); s != Status::Ok) return s;
    return answer == Bytes{id} ? Status::Ok : Status::NoCard;
}

Status ShortRangeFunctions::srix4kRead(int icdev, uint8_t block, uint8_t *data, uint8_t *length) {
    return read<Srix4kCard>(icdev, block, data, length);
}

Status ShortRangeFunctions::srix4kWrite(int icdev, uint8_t block, const uint8_t *data4) {
    return write<Srix4kCard>(icdev, block, data4);
}

Status ShortRangeFunctions::srix4kUid(int icdev, uint8_t *uid, uint8_t *length) {
    if (!uid || !length) return Status::BadArgument;
    Srix4kCard *card = nullptr;
    if (Status s = selected(icdev, card); s != Status::Ok) return s;
    Bytes answer;
    if (Status s = command(*m_reader.typeBField(), {ShortRangeCard::kGetUid}, answer); s != Status::Ok) return s;
    std::copy(answer.begin(), answer.end(), uid);
    *length = static_cast<uint8_t>(answer.size());
    return Status::Ok;
}

Status ShortRangeFunctions::srix4kWriteLockRegister(int icdev, uint8_t lockRegister) {
    // The other bytes of block 255 are the chip's own; the chip writes only the top byte.
    const uint8_t data[Srix4kCard::kBlockSize] = {0xFF, 0xFF, 0xFF, lockRegister};
    Bytes readBack;
    return write<Srix4kCard>(icdev, Srix4kCard::kSystemBlock, data, &readBack);
}

} // namespace vorlix
