// One command APDU of ISO/IEC 7816-4 with short lengths: the header, the
// command data (Nc bytes, given by Lc) and the number of bytes expected (Ne,
// given by Le; Le 00h asks for up to 256).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vorlix {

struct Apdu {
    uint8_t cla = 0, ins = 0, p1 = 0, p2 = 0;
    std::vector<uint8_t> data;
    std::optional<size_t> ne; // nothing: no Le field (cases 1 and 3)

    // The four cases told apart by length: CLA INS P1 P2 [Lc data] [Le].
    // Nothing when the bytes are none of them (Lc 00h, or a length that
    // disagrees with Lc): the card answers 6700h.
    static std::optional<Apdu> parse(const std::vector<uint8_t> &bytes);

    uint16_t p1p2() const { return static_cast<uint16_t>(p1 << 8 | p2); }
};

} // namespace vorlix
