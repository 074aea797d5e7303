// The bench file on disk. A missing file is created with the demo set on
// first use; a file that is not a well-formed bench is refused and never
// written over (only an explicit replace does that). Every change is a read,
// edit and atomic write under a lock beside the file, so that the programs on
// the virtual reader and vorlix-bench keep each other's changes.
#pragma once

#include "driver/src/bench/Bench.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace vorlix {

class BenchFile {
public:
    explicit BenchFile(std::filesystem::path path);

    const std::filesystem::path &path() const { return m_path; }

    std::optional<Bench> load(std::string &error);
    // `change` edits the bench as the file holds it now; a non-empty result
    // is a reason to refuse, and nothing is written. Returns the reason, or
    // what kept the file from being read or written; empty on success.
    std::string update(const std::function<std::string(Bench &)> &change);
    // Writes the bench whatever the file held, even a malformed one.
    std::string replace(const Bench &bench);

private:
    std::string prepareFolder() const;
    std::optional<Bench> loadLocked(std::string &error);
    std::optional<Bench> read(std::string &error) const;
    std::filesystem::path lockPath() const;

    std::filesystem::path m_path;
};

} // namespace vorlix
