// The contactless CPU card of ISO/IEC 14443-B ("SmartCard" in the card
// menu), modelled by TypeBCpuCard: a 4-byte PUPI (the UID on the bench) and
// 2 KB of EEPROM holding the same blank file system as the contact CPU card
// (BlankCosImages.h).
#pragma once

#include "driver/src/cards/CardType.h"

namespace vorlix {

inline constexpr CardType kTypeBCpuCard = "typeb-cpu";

CardTypeInfo typeBCpuCardType();

} // namespace vorlix
