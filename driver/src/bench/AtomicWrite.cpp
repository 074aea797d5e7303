#include "driver/src/bench/AtomicWrite.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vorlix {

namespace {

std::string failure(const std::string &what, const std::filesystem::path &path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// So that the rename itself survives a crash.
void syncFolder(const std::filesystem::path &folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

std::string writeFileAtomically(const std::filesystem::path &path, std::string_view data) {
    std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    std::string temp = (folder / (path.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return failure("cannot create a temporary file beside", path);
    bool written = writeAll(fd, data) && ::fsync(fd) == 0;
    std::string error = written ? "" : failure("cannot write", temp);
    if (::close(fd) != 0 && error.empty()) error = failure("cannot write", temp);
    if (error.empty() && ::rename(temp.c_str(), path.c_str()) != 0) error = failure("cannot replace", path);
    if (!error.empty()) {
        ::unlink(temp.c_str());
        return error;
    }
    syncFolder(folder);
    return {};
}

} // namespace vorlix
