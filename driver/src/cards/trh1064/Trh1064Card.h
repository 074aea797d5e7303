// A TRH1064 card of ISO/IEC 14443-B: four pages, page 0 of 8 bytes, page 1
// of 40, pages 2 and 3 of 8, in that order in memory, and an 8-byte serial
// number. It answers the type B request with its serial number followed by
// four bytes of protocol information, and takes its commands once it has
// answered (it knows no ATTRIB). The last byte of page 0 is the
// configuration byte whose bits decide each page's rights
// (Trh1064Rights.h); they are fuses: a write of page 0 sets the bits it
// carries and clears none. Checking the key (page 2) opens the
// authenticated rights until the card leaves the session; a wrong key
// closes them. An authenticated decrement takes a new page 3 that is
// smaller than the old one, both read as numbers most significant byte
// first.
#pragma once

#include "driver/src/cards/TypeBMemoryCard.h"
#include "driver/src/common/Status.h"

#include <cstddef>

namespace vorlix {

class Trh1064Card : public TypeBMemoryCard {
public:
    static constexpr int kPages = 4;
    static constexpr size_t kSerialSize = 8, kKeySize = 8, kMemorySize = 64;
    static constexpr int kKeyPage = 2, kValuePage = 3;
    static constexpr size_t kConfigOffset = 7; // in page 0

    using TypeBMemoryCard::TypeBMemoryCard;

    static size_t pageSize(int page) { return page == 1 ? 40 : 8; }
    static size_t pageOffset(int page);

    Status checkKey(const uint8_t key8[8]);
    // `out` holds at least 40 bytes; `length` is the page's size.
    Status readPage(int page, uint8_t *out, size_t &length);
    // `length` must be the page's size.
    Status writePage(int page, const uint8_t *data, size_t length);
    uint8_t config() const { return record().memory[kConfigOffset]; }
    bool isAuthenticated() const { return m_authenticated; }

protected:
    std::vector<uint8_t> answerToRequest() const override;
    bool takesAttrib() const override { return false; }
    void onSessionEnd() override { m_authenticated = false; }

private:
    bool mayWrite(int page, const uint8_t *data) const;

    bool m_authenticated = false;
};

} // namespace vorlix
