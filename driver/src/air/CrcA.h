// CRC_A of ISO/IEC 14443-3: the two check bytes a type A frame ends with,
// least significant byte first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorlix {

uint16_t crcA(const uint8_t *data, size_t size);
void appendCrcA(std::vector<uint8_t> &frame);
// True when the frame is at least three bytes and its last two are the
// CRC_A of the bytes before them.
bool endsWithValidCrcA(const std::vector<uint8_t> &frame);

} // namespace vorlix
