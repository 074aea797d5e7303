#include "driver/tool/ToolFiles.h"

#include "driver/src/bench/FileProblem.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlix {

std::optional<std::string> readRegularFile(const std::string &file, size_t limit, const char *what, std::string &problem) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        problem = fileProblem("read", file, errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        problem = file + " is not a regular file";
        return std::nullopt;
    }
    if (static_cast<uint64_t>(info.st_size) > limit) {
        ::close(fd);
        problem = file + " holds " + std::to_string(info.st_size) + " bytes; " + what + " holds at most " +
                  std::to_string(limit);
        return std::nullopt;
    }
    std::string content;
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            problem = fileProblem("read", file, errno);
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        content.append(buffer, static_cast<size_t>(got));
        if (content.size() > limit) { // the file grew while it was read
            problem = file + " holds more than " + std::to_string(limit) + " bytes";
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return content;
}

std::string writeNewFile(const std::string &file, const std::string &text) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return errno == EEXIST ? file + " exists already: name a new file" : fileProblem("create", file, errno);
    bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    int err = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        err = errno;
    }
    if (written) return {};
    ::unlink(file.c_str()); // nothing half written left behind
    return fileProblem("write", file, err);
}

} // namespace vorlix
