// The AT88SC1608 secure memory card in the contact slot, modelled by
// At1608Card. Its record holds the configuration zone, the eight user zones
// and the fuse byte (At1608Layout.h); its UID on the bench is the card's
// identification number Nc.
#pragma once

#include "driver/src/cards/CardType.h"

namespace vorlix {

inline constexpr CardType kAt88Sc1608 = "at88sc1608";

CardTypeInfo at1608CardType();

} // namespace vorlix
