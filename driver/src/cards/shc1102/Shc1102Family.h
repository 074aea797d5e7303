// The SHC1102 family: 16 blocks of 4 bytes behind a 4-byte password, a
// single size UID, modelled by Shc1102Card.
#pragma once

#include "driver/src/cards/CardType.h"

namespace vorlix {

inline constexpr CardType kShc1102 = "shc1102";

// The password of a card as it leaves the factory.
inline constexpr uint8_t kShc1102FactoryPassword[4] = {0xFF, 0xFF, 0xFF, 0xFF};

CardTypeInfo shc1102CardType();

} // namespace vorlix
