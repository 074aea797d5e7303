// The bench file's text: JSON with the reader and the cards, each card's
// memory as one hexadecimal string per block (Classic) or page (UltraLight).
//
// {"version": 1,
//  "reader": {"ports": [0, 1], "model": "...", "deviceNumber": 1,
//             "clockOffsetSeconds": 0, "antenna": true, "light": 0},
//  "cards": [{"name": "demo-1k", "type": "mifare-1k", "uid": "5C3E9A21",
//             "place": "field", "memory": ["5C3E9A21...", ...]}]}
#pragma once

#include "driver/src/bench/Bench.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

namespace vorlix {

std::string benchToJson(const Bench &bench);
// Fields of `previous` (the file as it was) that this format does not know
// are kept: at the top, in the reader, and in each card still there under
// its name.
std::string benchToJson(const Bench &bench, const nlohmann::json &previous);
// Nothing, with the reason, when the text is not a well-formed bench: every
// field present and in range, names and UIDs unique, memory of the card's
// size, each card in a place that suits it.
std::optional<Bench> benchFromJson(const std::string &text, std::string &error);
// The same, from the text already parsed.
std::optional<Bench> benchFromDocument(const nlohmann::json &root, std::string &error);

} // namespace vorlix
