// How deep a JSON text nests, found without parsing it, so that no parser
// ever recurses into a hostile depth (the card images and the bench's JSON).
#pragma once

#include <string_view>

namespace cardfiles {

// The deepest nesting of objects and lists in the text (strings skipped);
// stops counting once it is past `limit`.
int jsonNestingDepth(std::string_view text, int limit);

} // namespace cardfiles
