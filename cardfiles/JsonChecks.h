// Checks a JSON text needs before and while it is parsed, for the card images
// and the bench alike: how deep it nests, found without parsing it, so that no
// parser ever recurses into a hostile depth; and a member named twice in one
// object, which a parser would otherwise settle silently.
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace cardfiles {

// The deepest nesting of objects and lists in the text (strings skipped);
// stops counting once it is past `limit`.
int jsonNestingDepth(std::string_view text, int limit);

// A parser callback (for nlohmann::json or ordered_json) that sets `twice`
// to the first member named twice in one object (it stays empty when none
// is); `twice` must outlive the parse.
template <class Json> typename Json::parser_callback_t twinMemberWatch(std::string &twice) {
    auto open = std::make_shared<std::vector<std::set<std::string>>>(); // the member names of each object being read
    return [open, &twice](int, typename Json::parse_event_t event, Json &parsed) {
        if (event == Json::parse_event_t::object_start) open->emplace_back();
        else if (event == Json::parse_event_t::object_end && !open->empty()) open->pop_back();
        else if (event == Json::parse_event_t::key && !open->empty() && !open->back().insert(parsed.template get<std::string>()).second &&
                 twice.empty())
            twice = parsed.template get<std::string>();
        return true;
    };
}

} // namespace cardfiles
