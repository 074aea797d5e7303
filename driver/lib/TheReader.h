// The reader behind the entry points: the one place that chooses it, the
// virtual reader or a PC/SC reader, both reached through the same Reader
// interface. The program's choice (rf_pcsc_choose) wins; without one,
// VORLIX_READER names the PC/SC reader.
#pragma once

#include "driver/src/common/Status.h"
#include "driver/src/reader/Reader.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vorlix {

// The reader rf_init_com chooses for the port and baud rate, which becomes
// the current one; a reader chosen before it is closed first.
Reader &chooseReader(int port, int32_t baud);

// The program's choice for the next chooseReader: a PC/SC reader's name (or
// the start of one), "" for the virtual reader on its serial ports, or
// nothing to leave it to the environment.
void setProgramChoice(std::optional<std::string> choice);

// The reader the entries reach: the one chosen last, and the virtual reader
// before any was chosen (it answers that its port is closed).
Reader &currentReader();

// The library's version, which no reader gives.
Status libraryVersion(uint32_t *version);

} // namespace vorlix
