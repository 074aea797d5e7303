// The bench a first use creates: a reader answering on ports 0..8 whose
// model supports every card family, a blank Mifare Classic 1K card in the
// field (so that a first start on the default port and rate finds a card),
// and a blank 4K card and a blank UltraLight on the shelf.
#pragma once

#include "driver/src/bench/Bench.h"

namespace vorlix {

inline constexpr const char *kDemoModel = "VRL-6F Vorlix virtual reader";

Bench demoBench();

} // namespace vorlix
