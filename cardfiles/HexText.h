// Hex digits as the image files write them: upper case, two a byte, "-" for
// a digit that is not known.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cardfiles {

// -1 for a character that is no hex digit.
int hexValue(char c);
std::string hexOf(const uint8_t *bytes, size_t count);
inline std::string hexOf(const std::vector<uint8_t> &bytes) { return hexOf(bytes.data(), bytes.size()); }

// Decodes 2 * count characters into `out` and `known`; a byte with a "-"
// digit is unknown (00) when `dashes` allows them. The index of the first
// character that is neither, or npos when all decode.
size_t decodeHex(std::string_view text, uint8_t *out, std::vector<bool>::iterator known, size_t count, bool dashes);

} // namespace cardfiles
