// Where a card lies: in the reader's RF field (several may), in the contact
// slot, in the SAM slot, or on the shelf beside the reader.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

enum class Place { Field, Contact, Sam, Shelf };

std::string_view placeName(Place place);
std::optional<Place> placeNamed(std::string_view name);
// Where a card lies, as a sentence says it: "in the field", "on the shelf".
std::string placeInWords(Place place);
// Contactless cards go in the field or on the shelf, contact cards in a slot
// or on the shelf.
bool placeFits(Place place, bool contactless);

} // namespace vorlix
