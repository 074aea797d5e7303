// The AT24Cxx memory cards: serial EEPROMs of 128 bytes (AT24C01) to 8 KB
// (AT24C64) in the contact slot, modelled by At24Card. The table's unit is
// the chip's write page: 8 bytes for the AT24C01 and AT24C02, 16 for the
// AT24C04, AT24C08 and AT24C16, 32 for the AT24C32 and AT24C64.
#pragma once

#include "driver/src/cards/CardType.h"

namespace vorlix {

inline constexpr CardType kAt24C01 = "at24c01";
inline constexpr CardType kAt24C02 = "at24c02";
inline constexpr CardType kAt24C04 = "at24c04";
inline constexpr CardType kAt24C08 = "at24c08";
inline constexpr CardType kAt24C16 = "at24c16";
inline constexpr CardType kAt24C32 = "at24c32";
inline constexpr CardType kAt24C64 = "at24c64";

// The entry of one of the seven types above.
CardTypeInfo at24CardType(CardType type);

} // namespace vorlix
