// A Mifare UltraLight card: 16 pages of 4 bytes. Pages 0 and 1 and the first
// half of page 2 hold the UID and its check bytes and never change; the
// second half of page 2 holds the lock bytes, page 3 the one-time
// programmable bits, pages 4..15 the user's data. READ returns four pages,
// wrapping from page 15 to page 0; WRITE writes one.
//
// Lock bits and OTP bits are only ever set: a write ORs them in. Lock bit Lx
// makes page x read-only; the block-locking bits freeze the lock bits of
// their area. A new locking configuration takes effect at the next selection.
#pragma once

#include "driver/src/cards/Iso14443aPicc.h"

namespace vorlix {

class UltraLightCard : public Iso14443aPicc {
public:
    static constexpr int kPages = 16;

    explicit UltraLightCard(CardRecord &record);

    Status readBlock(int page, uint8_t out16[16]) override;
    Status writePage(int page, const uint8_t data4[4]) override;

protected:
    // READ (0x30) and WRITE (0xA2), each with its CRC_A.
    std::optional<Frame> activeFrame(const Frame &frame) override;
    void onActivated() override;

private:
    uint8_t *page(int index) { return memory() + index * 4; }
    bool pageLocked(int index) const;
    void orLockBytes(const uint8_t requested[2]);

    std::array<uint8_t, 2> m_locks{}; // the lock bytes as at the last selection
};

} // namespace vorlix
