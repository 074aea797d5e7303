// vorlix-bench import and export: a card made from a card image, and a
// card's memory written as one.
//   import FILE [--type TYPE] [--name NAME] [PLACE]
//   export CARD FILE
// The exit status is BenchTool's: 0 done, 1 a file or the bench could not
// be read or written (an image the program does not take included), 2 a
// command, card, type or place it does not know.
#pragma once

#include "driver/src/bench/BenchStore.h"

#include <ostream>
#include <string>
#include <vector>

namespace vorlix {

// args as BenchTool::run has them, the command first.
int runImageCommand(BenchStore &store, const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

} // namespace vorlix
