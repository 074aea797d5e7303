// An SR176 chip: 16 blocks of 2 bytes. Blocks 0..3 hold the 64-bit UID,
// least significant block first, and never change. Block 15 holds the chip
// ID (its low byte, fixed) and the lock register (its high byte): bit k
// protects blocks 2k and 2k + 1 for good. Writing block 15 (PROTECT_BLOCK is
// WRITE_BLOCK 0Fh with 00h and the new bits) sets the bits it carries and
// clears none; the chip takes the new protection at its next SELECT.
#pragma once

#include "driver/src/cards/shortrange/ShortRangeCard.h"

namespace vorlix {

class Sr176Card : public ShortRangeCard {
public:
    static constexpr int kBlocks = 16, kBlockSize = 2, kUidBlocks = 4, kLockBlock = 15;

    using ShortRangeCard::ShortRangeCard;

    uint8_t chipId() const override { return record().memory[kLockBlock * kBlockSize]; }
    uint8_t lockRegister() const { return record().memory[kLockBlock * kBlockSize + 1]; }
    // Under the protection the chip took at its last selection.
    bool isProtected(int block) const { return block < kUidBlocks || ((m_protection >> (block / 2)) & 1); }

protected:
    const uint8_t *block(int index) const override;
    void writeBlock(int index, const uint8_t *data) override;
    void onSelected() override { m_protection = lockRegister(); }

private:
    uint8_t m_protection = 0;
};

} // namespace vorlix
