// A command that may change a card, made against the bench file as it is
// now: under the file's lock the card's memory is brought up to what the
// file holds (another program may have written it since), the command runs,
// and the card goes back into the file. So two programs writing one card
// keep each other's blocks, and a purse operation counts from the value the
// other program left.
#pragma once

#include "driver/src/bench/BenchFile.h"
#include "driver/src/common/Status.h"

#include <functional>
#include <string>

namespace vorlix {

// The command's status; BenchError, with the reason in `error`, when the
// card could not be read or saved. The card is then as it was before.
Status changeCardOnBench(BenchFile &file, CardRecord &card, const std::function<Status()> &command,
                         std::string &error);

} // namespace vorlix
