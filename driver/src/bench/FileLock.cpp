#include "driver/src/bench/FileLock.h"

#include "driver/src/bench/FileProblem.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vorlix {

namespace {

bool refusedByTheFolder(int err) { return err == EACCES || err == EPERM || err == EROFS; }

// O_NONBLOCK: a FIFO put where the lock file goes must not hang the open.
constexpr int kOpenFlags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

} // namespace

FileLock::FileLock(const std::filesystem::path &lockPath, Wait wait) {
    int fd = open(lockPath);
    if (fd < 0) return;
    int how = LOCK_EX | (wait == Wait::Never ? LOCK_NB : 0);
    int result;
    while ((result = ::flock(fd, how)) != 0 && errno == EINTR) {}
    if (result == 0) {
        m_fd = fd;
        return;
    }
    m_busy = errno == EWOULDBLOCK;
    m_error = fileProblem("lock", lockPath, errno);
    ::close(fd);
}

int FileLock::open(const std::filesystem::path &lockPath) {
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | kOpenFlags, 0644);
    if (fd >= 0 || !refusedByTheFolder(errno)) {
        if (fd < 0) m_error = fileProblem("create the lock file", lockPath, errno);
        return fd;
    }
    int refusal = errno;
    // A lock needs no write access to its file.
    fd = ::open(lockPath.c_str(), O_RDONLY | kOpenFlags);
    if (fd >= 0) return fd;
    m_unavailable = true;
    m_error = fileProblem("create the lock file", lockPath, refusal);
    return -1;
}

FileLock::~FileLock() {
    if (m_fd >= 0) ::close(m_fd);
}

} // namespace vorlix
