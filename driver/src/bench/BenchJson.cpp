#include "driver/src/bench/BenchJson.h"

#include "driver/src/common/Hex.h"

#include "cardfiles/JsonChecks.h"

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

// The members of `object` the format does not know, as the text of an
// object; empty when there are none.
template <size_t N> std::string unknownMembers(const json &object, const char *const (&known)[N]) {
    json unknown = json::object();
    for (auto it = object.begin(); it != object.end(); ++it)
        if (std::none_of(std::begin(known), std::end(known), [&](const char *k) { return it.key() == k; }))
            unknown[it.key()] = it.value();
    return unknown.empty() ? std::string() : unknown.dump();
}

// Kept members back into `to`; a stored text that is not an object (or nests
// too deep) is left out.
void addUnknownMembers(const std::string &extra, json &to) {
    if (extra.empty() || cardfiles::jsonNestingDepth(extra, kMaxJsonDepth) > kMaxJsonDepth) return;
    json unknown = json::parse(extra, nullptr, false);
    if (!unknown.is_object()) return;
    for (auto it = unknown.begin(); it != unknown.end(); ++it)
        if (!to.contains(it.key())) to[it.key()] = it.value();
}

constexpr const char *kBenchMembers[] = {"version", "reader", "cards"};
constexpr const char *kReaderMembers[] = {"ports", "model", "deviceNumber", "clockOffsetSeconds", "antenna", "light"};
constexpr const char *kCardMembers[] = {"name", "type", "uid", "place", "memory"};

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
    r.extra = unknownMembers(j, kReaderMembers);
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
    card.extra = unknownMembers(j, kCardMembers);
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

json benchDocument(const Bench &bench) {
    const ReaderRecord &r = bench.reader;
    json cards = json::array();
    for (const CardRecord &card : bench.cards) {
        json entry = {{"name", card.name},
                      {"type", cardTypeInfo(card.type).name},
                      {"uid", toHex(card.uid)},
                      {"place", placeName(card.place)},
                      {"memory", memoryToJson(card)}};
        addUnknownMembers(card.extra, entry);
        cards.push_back(std::move(entry));
    }
    json root = {{"version", kFormatVersion},
                 {"reader",
                  {{"ports", r.ports},
                   {"model", r.model},
                   {"deviceNumber", r.deviceNumber},
                   {"clockOffsetSeconds", r.clockOffsetSeconds},
                   {"antenna", r.antennaOn},
                   {"light", r.light}}},
                 {"cards", cards}};
    addUnknownMembers(r.extra, root["reader"]);
    addUnknownMembers(bench.extra, root);
    return root;
}

} // namespace

std::string benchToJson(const Bench &bench) { return benchDocument(bench).dump(2) + "\n"; }

std::optional<Bench> benchFromJson(const std::string &text, std::string &error) {
    if (cardfiles::jsonNestingDepth(text, kMaxJsonDepth) > kMaxJsonDepth) {
        error = "objects and lists nest deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return std::nullopt;
    }
    std::string twice;
    json root = json::parse(text, cardfiles::twinMemberWatch<json>(twice), false);
    if (root.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!twice.empty()) {
        error = "the member \"" + twice + "\" is given twice in one object";
        return std::nullopt;
    }
    try {
        integerIn(member(root, "version", ""), kFormatVersion, kFormatVersion, "version");
        Bench bench;
        bench.reader = readerFrom(member(root, "reader", ""));
        bench.cards = cardsFrom(member(root, "cards", ""));
        bench.extra = unknownMembers(root, kBenchMembers);
        if (std::string problem = bench.placementProblem(); !problem.empty()) throw BadField("cards: " + problem);
        return bench;
    } catch (const BadField &bad) {
        error = bad.what();
        return std::nullopt;
    }
}

} // namespace vorlix
