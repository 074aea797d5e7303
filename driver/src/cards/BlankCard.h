// Cards as they leave the factory: the UID and the manufacturer data in
// their place, Mifare Classic sectors in the transport configuration (keys
// FFFFFFFFFFFF, access bits FF0780), UltraLight pages unlocked and zero.
#pragma once

#include "driver/src/bench/Bench.h"

#include <random>

namespace vorlix {

CardRecord blankCard(CardType type, std::vector<uint8_t> uid, std::string name, Place place);

// A UID no card of the bench has, valid for the type: a 4-byte UID never
// starts with the cascade tag 0x88; a 7-byte one starts with its
// manufacturer code.
std::vector<uint8_t> freshUid(CardType type, const Bench &bench, std::mt19937 &random);

// "<type>-<n>" with the smallest n the bench does not use yet.
std::string freshName(CardType type, Bench &bench);

} // namespace vorlix
