// Where the bench file lies: $VORLIX_BENCH when set, else
// $XDG_DATA_HOME/vorlix/bench.json when that is an absolute path, else
// ~/.local/share/vorlix/bench.json.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vorlix {

// Nothing, with the reason, when neither variable nor HOME says where.
std::optional<std::filesystem::path> benchLocation(std::string &error);

} // namespace vorlix
