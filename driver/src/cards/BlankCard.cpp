#include "driver/src/cards/BlankCard.h"

#include <algorithm>

namespace vorlix {

namespace {

bool uidInUse(const std::vector<CardRecord> &cards, const std::vector<uint8_t> &uid) {
    return std::any_of(cards.begin(), cards.end(), [&](const CardRecord &card) { return card.uid == uid; });
}

bool nameInUse(const std::vector<CardRecord> &cards, const std::string &name) {
    return std::any_of(cards.begin(), cards.end(), [&](const CardRecord &card) { return card.name == name; });
}

} // namespace

CardRecord blankCard(CardType type, std::vector<uint8_t> uid, std::string name, Place place) {
    const CardTypeInfo &info = cardTypeInfo(type);
    CardRecord card;
    card.memory = info.blankMemory(info, uid);
    card.name = std::move(name);
    card.type = type;
    card.uid = std::move(uid);
    card.place = place;
    return card;
}

std::vector<uint8_t> randomUidBytes(const CardTypeInfo &info, std::mt19937 &random) {
    std::vector<uint8_t> uid(info.uidSize);
    for (uint8_t &b : uid) b = static_cast<uint8_t>(random());
    return uid;
}

std::vector<uint8_t> freshUid(CardType type, const std::vector<CardRecord> &cards, std::mt19937 &random) {
    const CardTypeInfo &info = cardTypeInfo(type);
    for (;;) {
        std::vector<uint8_t> uid = info.randomUid(info, random);
        if (!uidInUse(cards, uid)) return uid;
    }
}

std::string freshName(CardType type, const std::vector<CardRecord> &cards) {
    std::string base(type.name());
    for (int n = 1;; ++n) {
        std::string name = base + "-" + std::to_string(n);
        if (!nameInUse(cards, name)) return name;
    }
}

} // namespace vorlix
