// What went wrong with a file, said so that an operator can act on it: the
// action, the file, the system's reason and, where one fits, what to do.
// A failure to read or write a sound bench never suggests replacing it.
#pragma once

#include <filesystem>
#include <string>

namespace vorlix {

// What to do about the error number `err`, in parentheses; empty when
// nothing better than the reason itself can be said.
std::string hintFor(int err);
// "cannot <action> <path>: <reason> (<hint>)".
std::string fileProblem(const std::string &action, const std::filesystem::path &path, int err);

} // namespace vorlix
