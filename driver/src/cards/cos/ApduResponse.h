// The answer of a card operating system to one APDU: response data and the
// status word SW1 SW2.
#pragma once

#include <cstdint>
#include <vector>

namespace vorlix {

struct ApduResponse {
    std::vector<uint8_t> data;
    uint16_t sw = 0x9000;

    static ApduResponse status(uint16_t sw) { return {{}, sw}; }
    uint8_t sw1() const { return static_cast<uint8_t>(sw >> 8); }
    uint8_t sw2() const { return static_cast<uint8_t>(sw); }
    // Data followed by SW1 SW2, as the reader hands them on.
    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> out = data;
        out.push_back(sw1());
        out.push_back(sw2());
        return out;
    }
};

} // namespace vorlix
