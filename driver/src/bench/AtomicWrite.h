// Whole-file writes that never leave a partial file: the data goes to a
// temporary file in the same folder, is flushed to disk and renamed over the
// target. On failure the old file is left as it was. The new file keeps the
// old one's permission bits (and owner, where allowed); a file written for
// the first time is the writer's alone, as the bench holds card keys.
//
// A writer killed before the rename leaves its temporary file behind;
// removeStaleTemporaries() takes them away, and must only run while no
// other writer can be at work (under the bench lock).
#pragma once

#include "driver/src/bench/FileStamp.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace vorlix {

// An empty string on success, else what went wrong. `written`, when given,
// receives the stamp of the new file.
std::string writeFileAtomically(const std::filesystem::path &path, std::string_view data,
                                FileStamp *written = nullptr);
// Removes the temporary files writes to `path` left, and those of the older
// naming (`path.XXXXXX`, where the six characters hold a capital or a digit,
// as the random ones of mkstemp almost always do, unlike a word such as
// "backup"). Returns how many it removed.
int removeStaleTemporaries(const std::filesystem::path &path);

} // namespace vorlix
