// The Mifare UltraLight family: 16 pages of 4 bytes, a double size UID,
// modelled by UltraLightCard.
#pragma once

#include "driver/src/cards/CardType.h"

namespace vorlix {

inline constexpr CardType kUltraLight = "ultralight";

CardTypeInfo ultraLightCardType();

} // namespace vorlix
