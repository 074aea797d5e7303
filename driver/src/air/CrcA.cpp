#include "driver/src/air/CrcA.h"

namespace vorlix {

uint16_t crcA(const uint8_t *data, size_t size) {
    // The reflected CCITT polynomial with the preset 0x6363.
    uint16_t crc = 0x6363;
    for (size_t i = 0; i < size; ++i) {
        uint8_t b = data[i] ^ static_cast<uint8_t>(crc & 0xFF);
        b ^= static_cast<uint8_t>(b << 4);
        crc = static_cast<uint16_t>((crc >> 8) ^ (b << 8) ^ (b << 3) ^ (b >> 4));
    }
    return crc;
}

void appendCrcA(std::vector<uint8_t> &frame) {
    uint16_t crc = crcA(frame.data(), frame.size());
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
}

bool endsWithValidCrcA(const std::vector<uint8_t> &frame) {
    if (frame.size() < 3) return false;
    size_t body = frame.size() - 2;
    uint16_t crc = crcA(frame.data(), body);
    return frame[body] == (crc & 0xFF) && frame[body + 1] == (crc >> 8);
}

} // namespace vorlix
