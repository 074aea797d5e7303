// The files vorlix-bench reads and writes for the operator (JSON benches,
// card images): read only when regular, written only as new files.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace vorlix {

// The whole file, when it is a regular file (or a link to one) of at most
// `limit` bytes: a FIFO in its place is refused without waiting for a
// writer. Otherwise nothing, and `problem` says why (`what` names what such
// a file holds, for a file too large).
std::optional<std::string> readRegularFile(const std::string &file, size_t limit, const char *what, std::string &problem);

// Writes `text` into a new file that only its writer may read (benches and
// images hold card keys): an existing file is never written over. Empty when
// done; otherwise why not, and nothing is left behind.
std::string writeNewFile(const std::string &file, const std::string &text);

} // namespace vorlix
