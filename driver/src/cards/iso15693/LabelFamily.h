// The ISO/IEC 15693 label family: I.CODE SLI (28 blocks of 4 bytes),
// Tag-it HF-I Plus (64 blocks of 4 bytes), SRF55V02P and SRF55V10P (32 and
// 128 pages of 8 bytes, the first three written and locked by the factory),
// each with a UID of its maker's range, all modelled by Iso15693Label.
#pragma once

#include "driver/src/cards/CardType.h"
#include "driver/src/cards/iso15693/LabelGeometry.h"

namespace vorlix {

inline constexpr CardType kIcodeSli = "icode-sli";
inline constexpr CardType kTagIt = "tag-it";
inline constexpr CardType kSrf55v02p = "srf55v02p";
inline constexpr CardType kSrf55v10p = "srf55v10p";

// The memory of a label type; throws std::invalid_argument for another type.
LabelGeometry labelGeometry(CardType type);
// The table entry of one of the four types.
CardTypeInfo labelCardType(CardType type);

} // namespace vorlix
