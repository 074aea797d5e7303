// The card's challenges for authentication: 32 successive bits of a 16-bit
// linear feedback shift register (x^16 + x^14 + x^13 + x^11 + 1) that keeps
// running, so no two challenges in a row are the same.
#pragma once

#include <cstdint>
#include <vector>

namespace vorlix {

class ChallengeGenerator {
public:
    explicit ChallengeGenerator(uint16_t seed = 0xACE1);

    // Four bytes, first bit out in the least significant bit of the first.
    std::vector<uint8_t> next();

private:
    bool step();

    uint16_t m_state;
};

} // namespace vorlix
