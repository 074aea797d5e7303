// UIDs of ISO/IEC 14443-A cards: single, double or triple size (4, 7 or 10
// bytes), sent over one, two or three cascade levels, each level checked by
// its BCC.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace vorlix {

// The block check character: the XOR of the bytes.
uint8_t bcc(const uint8_t *bytes, size_t size);

// A random UID of the size. The first byte of the last cascade level never
// is the cascade tag 0x88 (a reader would take it for one); a double or
// triple size UID starts with its manufacturer's code.
std::vector<uint8_t> randomTypeAUid(size_t size, std::optional<uint8_t> manufacturer, std::mt19937 &random);

} // namespace vorlix
