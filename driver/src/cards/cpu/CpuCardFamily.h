// The contact smart cards that run the card operating system: the CPU card
// of the contact slot and the SAM of the SAM slot, both modelled by
// CosContactCard, with 2 KB of EEPROM holding the file system (CosLayout.h)
// and a 4-byte serial number of their own (the UID on the bench).
//
// Their blank file systems are those of BlankCosImages.h: the CPU card's
// offering T=0, the SAM's T=0 and T=1.
#pragma once

#include "driver/src/cards/CardType.h"

namespace vorlix {

inline constexpr CardType kCpuCard = "cpu-card";
inline constexpr CardType kSamCard = "sam";

// The entry of kCpuCard or kSamCard.
CardTypeInfo cpuCardType(CardType type);

} // namespace vorlix
