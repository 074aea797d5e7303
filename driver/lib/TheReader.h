// The reader behind the entry points: the one place that chooses it, the
// virtual reader or the PC/SC reader that VORLIX_READER names, both reached
// through the same Reader interface.
#pragma once

#include "driver/src/common/Status.h"
#include "driver/src/reader/Reader.h"

#include <cstdint>

namespace vorlix {

// The reader rf_init_com chooses for the port and baud rate, which becomes
// the current one; a reader chosen before it is closed first.
Reader &chooseReader(int port, int32_t baud);

// The reader the entries reach: the one chosen last, and the virtual reader
// before any was chosen (it answers that its port is closed).
Reader &currentReader();

// The library's version, which no reader gives.
Status libraryVersion(uint32_t *version);

} // namespace vorlix
