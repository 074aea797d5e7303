// The contactless CPU card of ISO/IEC 14443-A ("Mifare_Pro(X)" in the card
// menu), modelled by TypeACpuCard: a single size UID, ATQA 0004h, SAK 20h
// (ISO/IEC 14443-4), and 2 KB of EEPROM holding the same blank file system
// as the contact CPU card (BlankCosImages.h), its keys and PIN included.
#pragma once

#include "driver/src/cards/CardType.h"

namespace vorlix {

inline constexpr CardType kTypeACpuCard = "mifare-pro";

CardTypeInfo typeACpuCardType();

} // namespace vorlix
