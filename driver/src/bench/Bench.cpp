#include "driver/src/bench/Bench.h"

#include "driver/src/common/Hex.h"

namespace vorlix {

CardRecord *Bench::cardNamed(std::string_view name) {
    for (CardRecord &card : cards)
        if (card.name == name) return &card;
    return nullptr;
}

CardRecord *Bench::findCard(std::string_view nameOrUid) {
    if (CardRecord *card = cardNamed(nameOrUid)) return card;
    std::optional<std::vector<uint8_t>> uid = parseHex(nameOrUid);
    if (!uid) return nullptr;
    for (CardRecord &card : cards)
        if (card.uid == *uid) return &card;
    return nullptr;
}

} // namespace vorlix
