// A card as the bench holds it: its name, its type, its UID, where it lies
// and its whole memory. The card models read and change the memory in
// place; the bench stores the record. `extra` keeps, as the text of a JSON
// object, the members a JSON card had that this format does not know (a
// person's notes, a newer writer's fields); empty when none.
#pragma once

#include "driver/src/cards/CardType.h"
#include "driver/src/cards/Place.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vorlix {

struct CardRecord {
    std::string name;
    CardType type; // a name of the card-type table
    std::vector<uint8_t> uid;
    std::vector<uint8_t> memory; // the whole card, block after block
    Place place = Place::Shelf;
    std::string extra;
};

} // namespace vorlix
