#include "driver/src/cards/Place.h"

#include <array>
#include <utility>

namespace vorlix {

namespace {

constexpr std::array<std::pair<Place, std::string_view>, 4> kPlaces{{
    {Place::Field, "field"},
    {Place::Contact, "contact"},
    {Place::Sam, "sam"},
    {Place::Shelf, "shelf"},
}};

// The table is in enumerator order, so a place is its own index.
constexpr bool inEnumeratorOrder() {
    for (size_t i = 0; i < kPlaces.size(); ++i)
        if (static_cast<size_t>(kPlaces[i].first) != i) return false;
    return true;
}
static_assert(inEnumeratorOrder());

} // namespace

std::string_view placeName(Place place) { return kPlaces[static_cast<size_t>(place)].second; }

std::optional<Place> placeNamed(std::string_view name) {
    for (const auto &[p, n] : kPlaces)
        if (n == name) return p;
    return std::nullopt;
}

bool placeFits(Place place, bool contactless) {
    if (place == Place::Shelf) return true;
    return contactless ? place == Place::Field : place != Place::Field;
}

std::string placeInWords(Place place) {
    switch (place) {
    case Place::Field: return "in the field";
    case Place::Contact: return "in the contact slot";
    case Place::Sam: return "in the SAM slot";
    case Place::Shelf: break;
    }
    return "on the shelf";
}

} // namespace vorlix
