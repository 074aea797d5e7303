// Runs a command that may change a card and writes what it changed into the
// bench file; when that fails, the card is as before and the status says so.
#pragma once

#include "driver/src/reader/VirtualReader.h"

namespace vorlix {

template <class Command> Status changeCard(VirtualReader &reader, CardRecord &card, Command command) {
    std::vector<uint8_t> before = card.memory;
    Status status = command();
    if (card.memory != before && !reader.saveCard(card)) {
        card.memory = std::move(before);
        return Status::BenchError;
    }
    return status;
}

} // namespace vorlix
