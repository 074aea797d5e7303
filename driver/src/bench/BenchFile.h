// The bench file on disk. A missing file is created with the demo set on
// first use; a file that is not a well-formed bench is refused and never
// written over (only an explicit replace does that), and anything but a
// regular file (a FIFO, a folder, a device) is refused without being opened
// for long. Every change is a read, edit and atomic write under a lock
// beside the file, so that the programs on the virtual reader and
// vorlix-bench keep each other's changes; fields the format does not know
// are kept. A bench that is a symbolic link stays one: its target is
// written. In a folder where no lock file can be made (read-only), the bench
// can still be read.
#pragma once

#include "driver/src/bench/Bench.h"
#include "driver/src/bench/FileStamp.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace vorlix {

class BenchFile {
public:
    explicit BenchFile(std::filesystem::path path);

    const std::filesystem::path &path() const { return m_path; }
    // The lock a program holds while it has the reader's port `port` open.
    std::filesystem::path portLockPath(int port) const;

    // Also removes the temporary files of writers that were killed.
    std::optional<Bench> load(std::string &error);
    // `change` edits the bench as the file holds it now; a non-empty result
    // is a reason to refuse, and nothing is written. Nothing is written
    // either when the change leaves the file as it was. Returns the reason,
    // or what kept the file from being read or written; empty on success.
    std::string update(const std::function<std::string(Bench &)> &change);
    // Writes the bench whatever the file held, even a malformed one.
    std::string replace(const Bench &bench);

    // True when another program has written the file since this object
    // last loaded it.
    bool changedByOthers() const;

private:
    std::string prepareFolder() const;
    std::filesystem::path lockPath() const;
    // Where the bytes go: the bench path, or the file its links lead to.
    std::filesystem::path target() const;
    // `text` and `document` receive the file as it is.
    std::optional<Bench> loadLocked(std::string &error, std::string &text, nlohmann::json &document, FileStamp &stamp);
    std::optional<Bench> createDemo(const std::filesystem::path &file, std::string &error, std::string &text,
                                    FileStamp &stamp);

    std::filesystem::path m_path;
    std::optional<FileStamp> m_known; // the version this object last read or wrote
    bool m_othersWrote = false;       // an update found a version it did not know
};

} // namespace vorlix
