#include "driver/src/cards/CardType.h"

#include <stdexcept>

namespace vorlix {

// The built-in families' entries, in CardTypeTable.cpp.
std::vector<CardTypeInfo> builtInCardTypes();

namespace {

std::string refusal(const CardTypeInfo &info, const std::deque<CardTypeInfo> &table) {
    std::string name(info.name);
    if (info.name.empty()) return "a card type needs a name";
    for (const CardTypeInfo &known : table)
        if (known.name == info.name) return "the card type " + name + " is in the table already";
    if (!info.air()) return "the card type " + name + " has no model";
    if (!info.blankMemory || !info.randomUid || !info.showMemory)
        return "the card type " + name + " lacks its blank card, its UIDs or its memory display";
    if (info.uidSize == 0 || info.memorySize() == 0) return "the card type " + name + " has no UID or no memory";
    return {};
}

std::deque<CardTypeInfo> &table() {
    static std::deque<CardTypeInfo> types = [] {
        std::deque<CardTypeInfo> builtIn;
        for (const CardTypeInfo &info : builtInCardTypes()) {
            if (std::string why = refusal(info, builtIn); !why.empty()) throw std::logic_error(why);
            builtIn.push_back(info);
        }
        return builtIn;
    }();
    return types;
}

} // namespace

std::optional<AirInterface> CardTypeInfo::air() const {
    switch (model.index()) {
    case 1: return AirInterface::TypeA;
    case 2: return AirInterface::TypeB;
    case 3: return AirInterface::Vicinity;
    case 4: return AirInterface::Contact;
    default: return std::nullopt;
    }
}

std::string registerCardType(const CardTypeInfo &info) {
    std::string why = refusal(info, table());
    if (why.empty()) table().push_back(info);
    return why;
}

const CardTypeInfo *findCardType(CardType type) {
    for (const CardTypeInfo &info : table())
        if (info.name == type.name()) return &info;
    return nullptr;
}

const CardTypeInfo &cardTypeInfo(CardType type) {
    if (const CardTypeInfo *info = findCardType(type)) return *info;
    throw std::invalid_argument("no card type \"" + std::string(type.name()) + "\" in the table");
}

const std::deque<CardTypeInfo> &allCardTypes() { return table(); }

std::optional<CardType> cardTypeNamed(std::string_view name) {
    for (const CardTypeInfo &info : table())
        if (info.name == name) return info.type();
    return std::nullopt;
}

} // namespace vorlix
