// Cards as they leave the factory, made as the card-type table says: the UID
// and the manufacturer data in their place, the rest as the family ships it.
#pragma once

#include "driver/src/cards/CardRecord.h"

#include <random>
#include <string>
#include <vector>

namespace vorlix {

CardRecord blankCard(CardType type, std::vector<uint8_t> uid, std::string name, Place place);

// A UID of the type's size, every byte random: the random UID of types
// whose UIDs have no fixed part.
std::vector<uint8_t> randomUidBytes(const CardTypeInfo &info, std::mt19937 &random);

// A UID valid for the type that none of `cards` has.
std::vector<uint8_t> freshUid(CardType type, const std::vector<CardRecord> &cards, std::mt19937 &random);

// "<type>-<n>" with the smallest n none of `cards` uses yet.
std::string freshName(CardType type, const std::vector<CardRecord> &cards);

} // namespace vorlix
