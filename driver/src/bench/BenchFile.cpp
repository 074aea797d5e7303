#include "driver/src/bench/BenchFile.h"

#include "driver/src/bench/AtomicWrite.h"
#include "driver/src/bench/BenchJson.h"
#include "driver/src/bench/DemoBench.h"
#include "driver/src/bench/FileLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlix {

namespace {

// Far above any real bench (a 4K card is some 9 KB of text).
constexpr off_t kMaxBenchFileSize = 16 << 20;

// What keeps the open file from being read as a bench, if anything.
std::string unreadable(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return std::strerror(errno);
    if (!S_ISREG(info.st_mode)) return "not a regular file";
    if (info.st_size > kMaxBenchFileSize) return "larger than 16 MiB";
    return {};
}

std::string readAll(int fd, std::string &text) {
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) return {};
        if (n > 0)
            text.append(buffer, static_cast<size_t>(n));
        else if (errno != EINTR)
            return std::strerror(errno);
    }
}

std::string readWholeFile(const std::filesystem::path &path, std::string &text) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::string problem = fd < 0 ? std::strerror(errno) : unreadable(fd);
    if (problem.empty()) problem = readAll(fd, text);
    if (fd >= 0) ::close(fd);
    return problem.empty() ? "" : "cannot read the bench file " + path.string() + ": " + problem;
}

} // namespace

BenchFile::BenchFile(std::filesystem::path path) : m_path(std::move(path)) {}

std::filesystem::path BenchFile::lockPath() const { return m_path.string() + ".lock"; }

std::string BenchFile::prepareFolder() const {
    std::error_code ec;
    std::filesystem::path folder = m_path.parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    return ec ? "cannot create the folder " + folder.string() + ": " + ec.message() : "";
}

std::optional<Bench> BenchFile::load(std::string &error) {
    if (error = prepareFolder(); !error.empty()) return std::nullopt;
    FileLock lock(lockPath());
    if (!lock.held()) {
        error = lock.error();
        return std::nullopt;
    }
    return loadLocked(error);
}

std::optional<Bench> BenchFile::loadLocked(std::string &error) {
    std::error_code ec;
    if (!std::filesystem::exists(m_path, ec) && !ec) {
        Bench demo = demoBench();
        if (error = writeFileAtomically(m_path, benchToJson(demo)); !error.empty()) return std::nullopt;
        return demo;
    }
    return read(error);
}

std::optional<Bench> BenchFile::read(std::string &error) const {
    std::string text;
    if (error = readWholeFile(m_path, text); !error.empty()) return std::nullopt;
    std::string reason;
    std::optional<Bench> bench = benchFromJson(text, reason);
    if (!bench) error = "the bench file " + m_path.string() + " is not valid: " + reason;
    return bench;
}

std::string BenchFile::update(const std::function<std::string(Bench &)> &change) {
    if (std::string error = prepareFolder(); !error.empty()) return error;
    FileLock lock(lockPath());
    if (!lock.held()) return lock.error();
    std::string error;
    std::optional<Bench> bench = loadLocked(error);
    if (!bench) return error;
    if (error = change(*bench); !error.empty()) return error;
    return writeFileAtomically(m_path, benchToJson(*bench));
}

std::string BenchFile::replace(const Bench &bench) {
    if (std::string error = prepareFolder(); !error.empty()) return error;
    FileLock lock(lockPath());
    if (!lock.held()) return lock.error();
    return writeFileAtomically(m_path, benchToJson(bench));
}

} // namespace vorlix
