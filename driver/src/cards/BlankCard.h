// Cards as they leave the factory, made as the card-type table says: the UID
// and the manufacturer data in their place, the rest as the family ships it.
#pragma once

#include "driver/src/bench/Bench.h"

#include <random>

namespace vorlix {

CardRecord blankCard(CardType type, std::vector<uint8_t> uid, std::string name, Place place);

// A UID of the type's size, every byte random: the random UID of types
// whose UIDs have no fixed part.
std::vector<uint8_t> randomUidBytes(const CardTypeInfo &info, std::mt19937 &random);

// A UID valid for the type that no card of the bench has.
std::vector<uint8_t> freshUid(CardType type, const Bench &bench, std::mt19937 &random);

// "<type>-<n>" with the smallest n the bench does not use yet.
std::string freshName(CardType type, Bench &bench);

} // namespace vorlix
