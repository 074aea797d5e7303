#include "driver/src/cards/classic/ChallengeGenerator.h"

namespace vorlix {

// An all-zero register would never leave zero.
ChallengeGenerator::ChallengeGenerator(uint16_t seed) : m_state(seed ? seed : 1) {}

bool ChallengeGenerator::step() {
    // Taps 16, 14, 13 and 11 of a right-shifting register.
    bool out = m_state & 1;
    uint16_t feedback = (m_state ^ (m_state >> 2) ^ (m_state >> 3) ^ (m_state >> 5)) & 1;
    m_state = static_cast<uint16_t>(m_state >> 1 | feedback << 15);
    return out;
}

std::vector<uint8_t> ChallengeGenerator::next() {
    std::vector<uint8_t> challenge(4, 0);
    for (unsigned i = 0; i < 32; ++i)
        if (step()) challenge[i / 8] |= static_cast<uint8_t>(1 << (i % 8));
    return challenge;
}

} // namespace vorlix
