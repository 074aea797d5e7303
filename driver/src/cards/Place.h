// Where a card lies: in the reader's RF field (several may), in the contact
// slot, in the SAM slot, or on the shelf beside the reader.
#pragma once

#include <optional>
#include <string_view>

namespace vorlix {

enum class Place { Field, Contact, Sam, Shelf };

std::string_view placeName(Place place);
std::optional<Place> placeNamed(std::string_view name);
// Contactless cards go in the field or on the shelf, contact cards in a slot
// or on the shelf.
bool placeFits(Place place, bool contactless);

} // namespace vorlix
