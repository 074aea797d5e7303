// The AT88RF020 family: 32 pages of 8 bytes behind an 8-byte password, a
// 4-byte PUPI, modelled by At88rf020Card.
#pragma once

#include "driver/src/cards/CardType.h"

namespace vorlix {

inline constexpr CardType kAt88rf020 = "at88rf020";

// The password of a card as it leaves the factory.
inline constexpr uint8_t kAt88rf020FactoryPassword[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

CardTypeInfo at88rf020CardType();

} // namespace vorlix
