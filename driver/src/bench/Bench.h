// The virtual reader's bench: the reader and every card that lies on it or
// beside it. This is what the bench database holds. `extra` keeps, as the
// text of a JSON object, the members a JSON bench had that this format does
// not know (a person's notes, a newer writer's fields); empty when none.
#pragma once

#include "driver/src/cards/CardRecord.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// What the reader keeps between sessions, besides the ports it answers on
// and its model text.
struct ReaderRecord {
    std::vector<int> ports;
    std::string model;
    uint16_t deviceNumber = 0;
    int64_t clockOffsetSeconds = 0; // the reader clock is the host clock plus this
    bool antennaOn = true;
    uint8_t light = 0; // 0 off, 1 red, 2 green, 3 yellow
    std::string extra;
};

struct Bench {
    ReaderRecord reader;
    std::vector<CardRecord> cards;
    std::string extra;

    CardRecord *cardNamed(std::string_view name);
    // By name, or by UID in hex (either case).
    CardRecord *findCard(std::string_view nameOrUid);
    // The card that lies in a slot, if any.
    const CardRecord *cardIn(Place slot) const;
    // Why the cards cannot lie as they do (two cards in one slot); empty when they can.
    std::string placementProblem() const;
    // True when the same cards (name, type and UID) lie in `place` in both,
    // in the same order.
    bool sameCardsIn(Place place, const Bench &other) const;
    // Each card's memory from the card of its name in `other`; the cards
    // themselves stay where they are in memory.
    void takeMemoryFrom(const Bench &other);
};

} // namespace vorlix
