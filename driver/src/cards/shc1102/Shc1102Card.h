// An SHC1102 card of ISO/IEC 14443-A: 16 blocks of 4 bytes. Blocks 0 and 1
// hold the UID and its check byte and never change; blocks 2..7 are read
// freely, blocks 8..15 only after the 4-byte password was presented, and
// every write needs it too. Block 8 is the password itself: once written,
// the new password is the one the next authentication needs. A wrong
// password, like any refused command, ends the card's session.
#pragma once

#include "driver/src/cards/Iso14443aPicc.h"

namespace vorlix {

class Shc1102Card : public Iso14443aPicc {
public:
    static constexpr int kBlocks = 16, kBlockSize = 4;
    static constexpr int kFirstWritable = 2, kFirstProtected = 8, kPasswordBlock = 8;

    explicit Shc1102Card(CardRecord &record);

    Status checkPassword(const uint8_t password4[4]);
    Status readShcBlock(int block, uint8_t out4[4]);
    Status writeShcBlock(int block, const uint8_t data4[4]);
    bool authenticated() const { return m_authenticated; }

protected:
    void onDeactivated() override { m_authenticated = false; }

private:
    uint8_t *block(int index) { return memory() + index * kBlockSize; }

    bool m_authenticated = false;
};

} // namespace vorlix
