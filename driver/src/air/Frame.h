// A frame on the ISO/IEC 14443-A air interface: bits sent least significant
// bit of the first byte first. Short frames carry 7 bits (REQA, WUPA), ACK and
// NAK 4 bits, anticollision frames any number of bits.
#pragma once

#include <cstdint>
#include <vector>

namespace vorlix {

struct Frame {
    std::vector<uint8_t> bytes;
    unsigned bits = 0;

    static Frame shortFrame(uint8_t command);
    static Frame nibble(uint8_t code);
    static Frame standard(std::vector<uint8_t> bytes);
    static Frame withCrc(std::vector<uint8_t> bytes);

    bool bit(unsigned index) const { return (bytes[index / 8] >> (index % 8)) & 1; }
    bool isStandard() const { return bits == bytes.size() * 8; }
    bool hasValidCrc() const;
};

bool operator==(const Frame &a, const Frame &b);

} // namespace vorlix
