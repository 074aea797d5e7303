// Whole-file writes that never leave a partial file: the data goes to a
// temporary file in the same folder, is flushed to disk and renamed over the
// target. On failure the old file is left as it was.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vorlix {

// An empty string on success, else what went wrong.
std::string writeFileAtomically(const std::filesystem::path &path, std::string_view data);

} // namespace vorlix
