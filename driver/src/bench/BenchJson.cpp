#include "driver/src/bench/BenchJson.h"

#include "driver/src/common/Hex.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <set>
#include <stdexcept>

namespace vorlix {

namespace {

using nlohmann::json;

constexpr int kFormatVersion = 1;
constexpr size_t kMaxModelLength = 255; // rf_get_model answers it with a length byte
constexpr int64_t kMaxClockOffset = 200LL * 366 * 24 * 3600;

// A field that breaks the format: what is wrong and where.
struct BadField : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The member `key` of the object at `where` ("" for the top level).
const json &member(const json &object, const char *key, const std::string &where) {
    if (!object.is_object()) throw BadField((where.empty() ? "the bench" : where) + ": not an object");
    auto it = object.find(key);
    if (it == object.end()) throw BadField((where.empty() ? "" : where + ".") + key + ": missing");
    return *it;
}

int64_t integerIn(const json &value, int64_t low, int64_t high, const std::string &where) {
    if (!value.is_number_integer()) throw BadField(where + ": not an integer");
    // A number above the signed range would wrap to a negative one.
    bool fits = !value.is_number_unsigned() ||
                value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    if (!fits || value.get<int64_t>() < low || value.get<int64_t>() > high)
        throw BadField(where + ": " + value.dump() + " is outside " + std::to_string(low) + ".." +
                       std::to_string(high));
    return value.get<int64_t>();
}

std::string text(const json &value, const std::string &where) {
    if (!value.is_string()) throw BadField(where + ": not a string");
    return value.get<std::string>();
}

std::vector<uint8_t> hexOfSize(const json &value, size_t size, const std::string &where) {
    std::optional<std::vector<uint8_t>> bytes = parseHex(text(value, where));
    if (!bytes || bytes->size() != size) throw BadField(where + ": not " + std::to_string(size) + " bytes in hex");
    return *bytes;
}

ReaderRecord readerFrom(const json &j) {
    const std::string where = "reader";
    ReaderRecord r;
    const json &ports = member(j, "ports", where);
    if (!ports.is_array()) throw BadField(where + ".ports: not a list");
    for (const json &port : ports) r.ports.push_back(static_cast<int>(integerIn(port, 0, 255, where + ".ports")));
    r.model = text(member(j, "model", where), where + ".model");
    if (r.model.size() > kMaxModelLength) throw BadField(where + ".model: longer than 255 bytes");
    r.deviceNumber =
        static_cast<uint16_t>(integerIn(member(j, "deviceNumber", where), 0, 0xFFFF, where + ".deviceNumber"));
    r.clockOffsetSeconds = integerIn(member(j, "clockOffsetSeconds", where), -kMaxClockOffset, kMaxClockOffset,
                                     where + ".clockOffsetSeconds");
    const json &antenna = member(j, "antenna", where);
    if (!antenna.is_boolean()) throw BadField(where + ".antenna: not true or false");
    r.antennaOn = antenna.get<bool>();
    r.light = static_cast<uint8_t>(integerIn(member(j, "light", where), 0, 3, where + ".light"));
    return r;
}

std::vector<uint8_t> memoryFrom(const json &j, const CardTypeInfo &info, const std::string &where) {
    if (!j.is_array() || j.size() != info.units)
        throw BadField(where + ": a " + std::string(info.name) + " card has " + std::to_string(info.units) + " blocks");
    std::vector<uint8_t> memory;
    memory.reserve(info.memorySize());
    for (size_t i = 0; i < j.size(); ++i) {
        std::vector<uint8_t> unit = hexOfSize(j[i], info.unitSize, where + "[" + std::to_string(i) + "]");
        memory.insert(memory.end(), unit.begin(), unit.end());
    }
    return memory;
}

CardRecord cardFrom(const json &j, const std::string &where) {
    CardRecord card;
    card.name = text(member(j, "name", where), where + ".name");
    if (card.name.empty()) throw BadField(where + ".name: empty");
    std::string typeName = text(member(j, "type", where), where + ".type");
    std::optional<CardType> type = cardTypeNamed(typeName);
    if (!type) throw BadField(where + ".type: unknown card type \"" + typeName + "\"");
    card.type = *type;
    const CardTypeInfo &info = cardTypeInfo(card.type);
    card.uid = hexOfSize(member(j, "uid", where), info.uidSize, where + ".uid");
    std::string placeText = text(member(j, "place", where), where + ".place");
    std::optional<Place> place = placeNamed(placeText);
    if (!place) throw BadField(where + ".place: unknown place \"" + placeText + "\"");
    if (!placeFits(*place, info.contactless()))
        throw BadField(where + ".place: a " + std::string(info.name) + " card cannot lie in " + placeText);
    card.place = *place;
    card.memory = memoryFrom(member(j, "memory", where), info, where + ".memory");
    return card;
}

std::vector<CardRecord> cardsFrom(const json &j) {
    if (!j.is_array()) throw BadField("cards: not a list");
    std::vector<CardRecord> cards;
    std::set<std::string> names;
    std::set<std::vector<uint8_t>> uids;
    for (size_t i = 0; i < j.size(); ++i) {
        std::string where = "cards[" + std::to_string(i) + "]";
        CardRecord card = cardFrom(j[i], where);
        if (!names.insert(card.name).second) throw BadField(where + ".name: \"" + card.name + "\" is used twice");
        if (!uids.insert(card.uid).second) throw BadField(where + ".uid: " + toHex(card.uid) + " is used twice");
        cards.push_back(std::move(card));
    }
    return cards;
}

json memoryToJson(const CardRecord &card) {
    const CardTypeInfo &info = cardTypeInfo(card.type);
    json units = json::array();
    for (size_t offset = 0; offset < card.memory.size(); offset += info.unitSize)
        units.push_back(toHex(card.memory.data() + offset, info.unitSize));
    return units;
}

// The members of `from` the format does not know, copied into `to`: a newer
// writer's or a person's notes survive an older writer.
void keepUnknownMembers(const json &from, json &to, std::initializer_list<const char *> known) {
    if (!from.is_object()) return;
    for (auto it = from.begin(); it != from.end(); ++it)
        if (std::none_of(known.begin(), known.end(), [&](const char *k) { return it.key() == k; }))
            to[it.key()] = it.value();
}

const json *cardNamedIn(const json &cards, const std::string &name) {
    if (!cards.is_array()) return nullptr;
    for (const json &card : cards)
        if (card.is_object() && card.value("name", json()) == name) return &card;
    return nullptr;
}

void keepUnknownFields(const json &previous, json &root) {
    if (!previous.is_object()) return;
    keepUnknownMembers(previous, root, {"version", "reader", "cards"});
    if (auto reader = previous.find("reader"); reader != previous.end())
        keepUnknownMembers(*reader, root["reader"],
                           {"ports", "model", "deviceNumber", "clockOffsetSeconds", "antenna", "light"});
    auto cards = previous.find("cards");
    if (cards == previous.end()) return;
    for (json &card : root["cards"])
        if (const json *before = cardNamedIn(*cards, card["name"].get<std::string>()))
            keepUnknownMembers(*before, card, {"name", "type", "uid", "place", "memory"});
}

json benchDocument(const Bench &bench) {
    const ReaderRecord &r = bench.reader;
    json cards = json::array();
    for (const CardRecord &card : bench.cards)
        cards.push_back({{"name", card.name},
                         {"type", cardTypeInfo(card.type).name},
                         {"uid", toHex(card.uid)},
                         {"place", placeName(card.place)},
                         {"memory", memoryToJson(card)}});
    json root = {{"version", kFormatVersion},
                 {"reader",
                  {{"ports", r.ports},
                   {"model", r.model},
                   {"deviceNumber", r.deviceNumber},
                   {"clockOffsetSeconds", r.clockOffsetSeconds},
                   {"antenna", r.antennaOn},
                   {"light", r.light}}},
                 {"cards", cards}};
    return root;
}

} // namespace

std::string benchToJson(const Bench &bench) { return benchDocument(bench).dump(2) + "\n"; }

std::string benchToJson(const Bench &bench, const json &previous) {
    json root = benchDocument(bench);
    keepUnknownFields(previous, root);
    return root.dump(2) + "\n";
}

std::optional<Bench> benchFromJson(const std::string &text, std::string &error) {
    return benchFromDocument(json::parse(text, nullptr, false), error);
}

std::optional<Bench> benchFromDocument(const json &root, std::string &error) {
    if (root.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    try {
        integerIn(member(root, "version", ""), kFormatVersion, kFormatVersion, "version");
        Bench bench;
        bench.reader = readerFrom(member(root, "reader", ""));
        bench.cards = cardsFrom(member(root, "cards", ""));
        return bench;
    } catch (const BadField &bad) {
        error = bad.what();
        return std::nullopt;
    }
}

} // namespace vorlix
