// The short-range family of the reader's protocol 's': SR176 (16 blocks of
// 2 bytes) and SRIX4K (128 blocks of 4 bytes and its system block), each
// with a 64-bit UID of the maker's range (D0h, 02h) and a fixed chip ID.
#pragma once

#include "driver/src/cards/CardType.h"

namespace vorlix {

inline constexpr CardType kSr176 = "sr176";
inline constexpr CardType kSrix4k = "srix4k";

// The table entry of one of the two types; throws std::invalid_argument
// for another type.
CardTypeInfo shortRangeCardType(CardType type);

} // namespace vorlix
