#include "driver/src/bench/FileLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vorlix {

namespace {

bool lockExclusively(int fd) {
    while (::flock(fd, LOCK_EX) != 0)
        if (errno != EINTR) return false;
    return true;
}

} // namespace

FileLock::FileLock(const std::filesystem::path &lockPath) {
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0 && lockExclusively(fd)) {
        m_fd = fd;
        return;
    }
    m_error = "cannot lock " + lockPath.string() + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
}

FileLock::~FileLock() {
    if (m_fd >= 0) ::close(m_fd);
}

} // namespace vorlix
