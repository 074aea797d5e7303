#include "cardfiles/HexText.h"

namespace cardfiles {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string hexOf(const uint8_t *bytes, size_t count) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(count * 2, '0');
    for (size_t i = 0; i < count; ++i) {
        text[2 * i] = kDigits[bytes[i] >> 4];
        text[2 * i + 1] = kDigits[bytes[i] & 0x0F];
    }
    return text;
}

size_t decodeHex(std::string_view text, uint8_t *out, std::vector<bool>::iterator known, size_t count, bool dashes) {
    for (size_t i = 0; i < count; ++i) {
        int high = hexValue(text[2 * i]), low = hexValue(text[2 * i + 1]);
        bool highDash = dashes && text[2 * i] == '-', lowDash = dashes && text[2 * i + 1] == '-';
        if (high < 0 && !highDash) return 2 * i;
        if (low < 0 && !lowDash) return 2 * i + 1;
        bool whole = high >= 0 && low >= 0;
        out[i] = whole ? static_cast<uint8_t>(high << 4 | low) : 0;
        known[static_cast<std::ptrdiff_t>(i)] = whole;
    }
    return std::string_view::npos;
}

} // namespace cardfiles
