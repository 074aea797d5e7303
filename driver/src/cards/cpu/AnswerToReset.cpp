#include "driver/src/cards/cpu/AnswerToReset.h"

#include "driver/src/cards/cos/CosLayout.h"

#include <algorithm>

namespace vorlix {

namespace {

constexpr uint8_t kDirectConvention = 0x3B;
constexpr uint8_t kTa1Follows = 0x10, kTdFollows = 0x80;

} // namespace

std::vector<uint8_t> answerToReset(uint8_t protocols, uint8_t ta1, const std::vector<uint8_t> &historical) {
    bool t0 = (protocols & cos::kProtocolT0) || !(protocols & cos::kProtocolT1);
    bool t1 = protocols & cos::kProtocolT1;
    size_t k = std::min<size_t>(historical.size(), 15);
    std::vector<uint8_t> atr{kDirectConvention};
    atr.push_back(static_cast<uint8_t>(kTa1Follows | (t1 ? kTdFollows : 0) | k));
    atr.push_back(ta1);
    // TD1 names the first protocol offered, the one the card speaks after reset.
    if (t1 && t0) atr.insert(atr.end(), {kTdFollows | 0x00, 0x01});
    else if (t1) atr.push_back(0x01);
    atr.insert(atr.end(), historical.begin(), historical.begin() + static_cast<std::ptrdiff_t>(k));
    if (t1) {
        uint8_t tck = 0;
        for (size_t i = 1; i < atr.size(); ++i) tck ^= atr[i];
        atr.push_back(tck);
    }
    return atr;
}

} // namespace vorlix
