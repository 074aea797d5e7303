// The TRH1064 family: four pages (8, 40, 8 and 8 bytes) whose rights a
// configuration byte decides, an 8-byte serial number, modelled by
// Trh1064Card.
#pragma once

#include "driver/src/cards/CardType.h"

namespace vorlix {

inline constexpr CardType kTrh1064 = "trh1064";

CardTypeInfo trh1064CardType();

} // namespace vorlix
