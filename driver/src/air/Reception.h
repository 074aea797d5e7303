// What the reader's receiver hears after a frame: the answers of every card
// in the field at once. Where they differ the bits collide.
#pragma once

#include "driver/src/air/Frame.h"

#include <optional>
#include <vector>

namespace vorlix {

struct Reception {
    std::optional<Frame> frame;           // nothing when no card answered
    std::optional<unsigned> collisionBit; // the first bit the answers disagreed on
};

// The union of the answers' bits, and the first bit on which they do not
// all agree.
Reception merge(const std::vector<Frame> &answers);

} // namespace vorlix
