// What tells one state of a file from another without reading it: its
// identity (device and inode), size and change times. A file rewritten in
// place or replaced by another has another stamp.
#pragma once

#include <QString>

#include <optional>
#include <sys/stat.h>

namespace platform {

struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    static FileStamp Of(const struct stat &st) {
        return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    }
    // The stamp of the file a path names (through symbolic links); nothing
    // when there is no such file.
    static std::optional<FileStamp> OfPath(const QString &path);

    bool operator==(const FileStamp &o) const {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

} // namespace platform
