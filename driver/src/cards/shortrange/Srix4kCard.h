// An SRIX4K chip: 128 blocks of 4 bytes (each least significant byte first)
// and its system block 255, kept after them in memory: the fixed chip ID,
// two reserved bytes, and the OTP lock register in its top byte.
//   blocks 0..4: resettable OTP: a write only clears bits, unless the
//     chip is in reload mode, when it writes the block as given;
//   blocks 5 and 6: 32-bit count-down counters: a write takes a value
//     lower than the counter's only. A change of bits 31..21 of block 6
//     (the 11-bit reload counter) puts the chip in reload mode until the
//     carrier goes off or it is selected again;
//   blocks 7..15: lockable: lock register bit 0 (b24 of block 255) protects
//     blocks 7 and 8, bit n (1..7) block 8 + n, while it is 0;
//   blocks 16..127: free.
// Writing block 255 clears the lock register bits that are 0 in its top
// byte and sets none; a cleared bit protects its blocks for good.
// GET_UID (0Bh) answers the 8-byte UID least significant byte first;
// RESET_TO_INVENTORY (0Ch) sends the selected chip back to inventory.
#pragma once

#include "driver/src/cards/shortrange/ShortRangeCard.h"

#include <cstdint>

namespace vorlix {

class Srix4kCard : public ShortRangeCard {
public:
    static constexpr int kBlocks = 128, kBlockSize = 4, kSystemBlock = 255;
    static constexpr int kOtpBlocks = 5, kCounter5 = 5, kCounter6 = 6, kFirstLockable = 7, kLastLockable = 15;
    static constexpr uint32_t kReloadBits = 0xFFE00000; // bits 31..21 of block 6

    using ShortRangeCard::ShortRangeCard;

    uint8_t chipId() const override { return block(kSystemBlock)[0]; }
    uint8_t lockRegister() const { return block(kSystemBlock)[3]; }
    bool isLocked(int block) const;
    bool inReloadMode() const { return m_reload; }

    static uint32_t value(const uint8_t *bytes4) {
        return uint32_t(bytes4[0]) | uint32_t(bytes4[1]) << 8 | uint32_t(bytes4[2]) << 16 | uint32_t(bytes4[3]) << 24;
    }

protected:
    const uint8_t *block(int index) const override;
    void writeBlock(int index, const uint8_t *data) override;
    std::optional<Frame> selectedCommand(const Frame &frame) override;
    void onSelected() override { m_reload = false; }
    void onPowerOff() override { m_reload = false; }

private:
    uint8_t *writable(int index) { return const_cast<uint8_t *>(block(index)); }
    void writeCounter(int index, const uint8_t *data);

    bool m_reload = false;
};

} // namespace vorlix
