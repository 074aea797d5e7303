// Hexadecimal text of byte strings, as the bench file and vorlix-bench show
// them: two upper-case digits per byte, no separators.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

std::string toHex(const uint8_t *data, size_t size);
std::string toHex(const std::vector<uint8_t> &bytes);
// Nothing when the text has an odd length or a character that is not a
// hexadecimal digit (either case).
std::optional<std::vector<uint8_t>> parseHex(std::string_view text);

} // namespace vorlix
