#include "driver/src/bench/FileStamp.h"

namespace vorlix {

FileStamp FileStamp::of(const struct stat &info) {
    return {info.st_dev, info.st_ino, info.st_size,
            static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
}

std::optional<FileStamp> FileStamp::at(const std::filesystem::path &path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return of(info);
}

} // namespace vorlix
