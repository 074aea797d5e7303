// The reader's functions of the short-range chips (protocol 's': SR176,
// SRIX4K). Selection finds one chip (INITIATE; when chips collide, PCALL16
// and the slot markers) and selects it by its chip ID; the other functions
// act on the selected chip. A write goes without answer, so the reader
// reads the block before and after it. A write the chip took succeeds even
// where the block now holds other than the data (OTP bits ANDed, lock bits
// only set or only cleared): the caller reads back what the card holds. Only
// a block the chip kept as it was, and that is not the data (protected,
// locked, a counter asked to count up, OTP bits asked to come back), fails
// with Refused: the card did not change.
#pragma once

#include "driver/src/air/FrontEndReach.h"
#include "driver/src/air/TypeBField.h"

#include <optional>
#include <vector>

namespace vorlix {

class ShortRangeCard;

class ShortRangeFunctions {
public:
    explicit ShortRangeFunctions(FrontEndReach &reader);

    // The chip ID in chipId[0].
    Status select(int icdev, uint8_t *chipId);

    // 2 bytes.
    Status sr176Read(int icdev, uint8_t block, uint8_t *data, uint8_t *length);
    Status sr176Write(int icdev, uint8_t block, const uint8_t *data2);
    // Sets the lock register bits given (bit k protects blocks 2k and 2k + 1)
    // and selects the chip again, which makes it take them.
    Status sr176Protect(int icdev, uint8_t lockBits);

    // 4 bytes.
    Status srix4kRead(int icdev, uint8_t block, uint8_t *data, uint8_t *length);
    Status srix4kWrite(int icdev, uint8_t block, const uint8_t *data4);
    // 8 bytes, least significant first.
    Status srix4kUid(int icdev, uint8_t *uid, uint8_t *length);
    // Clears the lock register bits that are 0 in `lockRegister`.
    Status srix4kWriteLockRegister(int icdev, uint8_t lockRegister);

private:
    using Bytes = std::vector<uint8_t>;

    template <class Card> Status selected(int icdev, Card *&card);
    Status findChip(TypeBField &front, uint8_t &chipId);
    Status command(TypeBField &front, const Bytes &frame, Bytes &answer);
    Status readBlock(TypeBField &front, uint8_t block, Bytes &answer);
    template <class Card> Status read(int icdev, uint8_t block, uint8_t *data, uint8_t *length);
    template <class Card> Status write(int icdev, uint8_t block, const uint8_t *data, Bytes *readBack = nullptr);

    FrontEndReach &m_reader;
};

} // namespace vorlix
