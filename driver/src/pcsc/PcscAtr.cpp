#include "driver/src/pcsc/PcscAtr.h"

#include <algorithm>

namespace vorlix::pcsc {

namespace {

constexpr uint8_t kDirectConvention = 0x3B;
constexpr uint8_t kCategoryTlv = 0x80, kApplicationIdentifier = 0x4F;
constexpr uint8_t kStorageRid[] = {0xA0, 0x00, 0x00, 0x03, 0x06};

// T0 with TD1 present, TD1 announcing TD2 (T=0), TD2 (T=1), the historical
// bytes, then TCK: the exclusive or of every byte from T0 on.
std::vector<uint8_t> withHistoricalBytes(const std::vector<uint8_t> &historical) {
    size_t count = std::min(historical.size(), kMaxHistoricalBytes);
    std::vector<uint8_t> atr;
    atr.reserve(5 + count);
    for (uint8_t b : {kDirectConvention, static_cast<uint8_t>(0x80 | count), uint8_t{0x80}, uint8_t{0x01}}) atr.push_back(b);
    for (size_t i = 0; i < count; ++i) atr.push_back(historical[i]);
    uint8_t check = 0;
    for (size_t i = 1; i < atr.size(); ++i) check ^= atr[i];
    atr.push_back(check);
    return atr;
}

} // namespace

std::vector<uint8_t> storageCardAtr(uint8_t standard, uint16_t cardName) {
    std::vector<uint8_t> historical;
    historical.reserve(kMaxHistoricalBytes);
    for (uint8_t b : {kCategoryTlv, kApplicationIdentifier, uint8_t{0x0C}}) historical.push_back(b);
    for (uint8_t b : kStorageRid) historical.push_back(b);
    historical.push_back(standard);
    historical.push_back(static_cast<uint8_t>(cardName >> 8));
    historical.push_back(static_cast<uint8_t>(cardName & 0xFF));
    historical.resize(historical.size() + 4, 0x00); // reserved for future use
    return withHistoricalBytes(historical);
}

std::vector<uint8_t> smartCardAtr(const std::vector<uint8_t> &historical) { return withHistoricalBytes(historical); }

std::optional<ContactlessAtr> readContactlessAtr(const std::vector<uint8_t> &atr) {
    if (atr.size() < 2 || atr[0] != kDirectConvention) return std::nullopt;
    size_t at = 1;
    uint8_t indicator = atr[at++];
    size_t historicalCount = indicator & 0x0F;
    bool anyProtocolButT0 = false;
    // The interface bytes: TAi, TBi, TCi as the high bits say, TDi chaining on.
    for (;;) {
        for (uint8_t bit : {0x10, 0x20, 0x40})
            if (indicator & bit) ++at;
        if (!(indicator & 0x80)) break;
        if (at >= atr.size()) return std::nullopt;
        indicator = atr[at++];
        if ((indicator & 0x0F) != 0) anyProtocolButT0 = true;
    }
    if (at + historicalCount > atr.size()) return std::nullopt;
    ContactlessAtr read;
    read.historical.assign(atr.begin() + static_cast<long>(at), atr.begin() + static_cast<long>(at + historicalCount));
    at += historicalCount;
    // A check byte follows whenever a protocol other than T=0 is offered.
    size_t expected = at + (anyProtocolButT0 ? 1 : 0);
    if (atr.size() != expected) return std::nullopt;
    if (anyProtocolButT0) {
        uint8_t check = 0;
        for (size_t i = 1; i < atr.size(); ++i) check ^= atr[i];
        if (check != 0) return std::nullopt;
    }
    const std::vector<uint8_t> &h = read.historical;
    if (h.size() >= 15 && h[0] == kCategoryTlv && h[1] == kApplicationIdentifier && h[2] == 0x0C &&
        std::equal(std::begin(kStorageRid), std::end(kStorageRid), h.begin() + 3)) {
        read.storageCard = true;
        read.standard = h[8];
        read.cardName = static_cast<uint16_t>(h[9] << 8 | h[10]);
    }
    return read;
}

} // namespace vorlix::pcsc
