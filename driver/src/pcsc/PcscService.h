// What the PC/SC service (pcscd, through libpcsclite) says, in this
// driver's terms: its error codes as statuses, and the readers it knows
// with what lies in them.
#pragma once

#include "driver/src/common/Status.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vorlix::pcsc {

// A PC/SC return code (a LONG of winscard.h) as a status; `connecting`
// tells a card missing at the start of a session (NoCard) from one that
// left during it (CardRemoved).
Status statusOf(long pcscCode, bool connecting = false);
// The code in words, for the log.
std::string wordsOf(long pcscCode);

struct ReaderState {
    std::string name;
    bool cardPresent = false;
    bool exclusive = false; // another program holds the card for itself
    std::vector<uint8_t> atr;
};

// The readers the service knows, each with its card's ATR. Ok with an
// empty list when the service runs but has no reader; NoService when it
// does not run; `why` says what failed in words.
Status listReaders(std::vector<ReaderState> &readers, std::string &why);

// The first reader whose name is `wanted` or starts with it.
const ReaderState *readerNamed(const std::vector<ReaderState> &readers, const std::string &wanted);

} // namespace vorlix::pcsc
