// The DESFire-class card ("Mifare_DesFire" in the card menu), modelled by
// DesfireCard: a double size UID starting with the manufacturer code 04h,
// ATQA 0344h, SAK 20h, and 4 KB of EEPROM in 128 units of 32 bytes holding
// its applications and files (DesfireLayout.h). A blank card holds no
// application; the PICC master key settings 0Fh let anyone list, create and
// delete them.
#pragma once

#include "driver/src/cards/CardType.h"

#include <cstdint>
#include <vector>

namespace vorlix {

inline constexpr CardType kDesfire = "desfire";

CardTypeInfo desfireCardType();

} // namespace vorlix
