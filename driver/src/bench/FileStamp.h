// Which version of a file is on disk: its device, inode, size and time of
// last change. An atomic replace always makes a new inode, so a stamp that
// differs from one taken earlier means another version.
#pragma once

#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace vorlix {

struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedNs = 0;

    static FileStamp of(const struct stat &info);
    // Nothing when the path does not name a file (following links).
    static std::optional<FileStamp> at(const std::filesystem::path &path);
    bool operator==(const FileStamp &) const = default;
};

} // namespace vorlix
