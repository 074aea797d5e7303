// An AT88RF020 card of ISO/IEC 14443-B: 32 pages of 8 bytes.
//   page 0: the PUPI (bytes 0..3) and the lock bits (bytes 4..7: bit p % 8
//           of byte 4 + p / 8 set makes page p read-only for good);
//   page 1: read freely; its first four bytes are the application data of
//           the ATQB;
//   page 2: the signature of the last count (bytes 0..5) and the counter
//           (bytes 6 and 7, least significant first), changed by COUNT only;
//   page 3: the 8-byte password, never read;
//   pages 4..31: user data.
// Pages 0..2 are read without the password; every other read, every write,
// LOCK and COUNT need the password checked in this session. A wrong password
// closes the card again. Lock bits are only ever set; the counter counts up
// by one with each COUNT and stops at FFFFh.
#pragma once

#include "driver/src/cards/TypeBMemoryCard.h"
#include "driver/src/common/Status.h"

namespace vorlix {

class At88rf020Card : public TypeBMemoryCard {
public:
    static constexpr int kPages = 32, kPageSize = 8;
    static constexpr int kIdPage = 0, kApplicationPage = 1, kCountPage = 2, kPasswordPage = 3;
    static constexpr int kLockOffset = 4, kLockSize = 4, kSignatureSize = 6, kCounterOffset = 6;

    using TypeBMemoryCard::TypeBMemoryCard;

    Status checkPassword(const uint8_t password8[8]);
    Status readPage(int page, uint8_t out8[8]);
    Status writePage(int page, const uint8_t data8[8]);
    Status lock(const uint8_t lock4[4]);
    Status count(const uint8_t signature6[6]);
    bool isOpen() const { return m_open; }
    bool isLocked(int page) const;

protected:
    std::vector<uint8_t> answerToRequest() const override;
    void onSessionEnd() override { m_open = false; }

private:
    uint8_t *page(int index) { return memory() + index * kPageSize; }
    const uint8_t *page(int index) const { return record().memory.data() + index * kPageSize; }

    bool m_open = false;
};

} // namespace vorlix
