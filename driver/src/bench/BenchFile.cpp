#include "driver/src/bench/BenchFile.h"

#include "driver/src/bench/AtomicWrite.h"
#include "driver/src/bench/BenchJson.h"
#include "driver/src/bench/DemoBench.h"
#include "driver/src/bench/FileLock.h"
#include "driver/src/bench/FileProblem.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlix {

namespace {

// Far above any real bench (a 4K card is some 9 KB of text).
constexpr off_t kMaxBenchFileSize = 16 << 20;
constexpr int kMaxLinks = 40; // as the kernel follows them

std::string kindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// What keeps the open file from being read as a bench, if anything.
std::string unfit(const struct stat &info, const std::filesystem::path &path) {
    if (!S_ISREG(info.st_mode))
        return "the bench file " + path.string() + " is " + kindOf(info.st_mode) +
               ", not a regular file (move it away, or name a bench file in VORLIX_BENCH)";
    if (info.st_size > kMaxBenchFileSize)
        return "the bench file " + path.string() + " is larger than 16 MiB: no bench is that large";
    return {};
}

bool readAll(int fd, std::string &text) {
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n > 0)
            text.append(buffer, static_cast<size_t>(n));
        else if (errno != EINTR)
            return false;
    }
}

} // namespace

BenchFile::BenchFile(std::filesystem::path path) : m_path(std::move(path)) {}

std::filesystem::path BenchFile::lockPath() const { return m_path.string() + ".lock"; }

std::filesystem::path BenchFile::portLockPath(int port) const {
    return m_path.string() + ".port" + std::to_string(port) + ".lock";
}

std::filesystem::path BenchFile::target() const {
    std::filesystem::path file = m_path;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(file, ec)) break;
        std::filesystem::path next = std::filesystem::read_symlink(file, ec);
        if (ec) break;
        file = next.is_absolute() ? next : file.parent_path() / next;
    }
    return file;
}

std::string BenchFile::prepareFolder() const {
    std::error_code ec;
    std::filesystem::path folder = m_path.parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    return ec ? fileProblem("create the folder", folder, ec.value()) : "";
}

std::optional<Bench> BenchFile::load(std::string &error) {
    if (error = prepareFolder(); !error.empty()) return std::nullopt;
    FileLock lock(lockPath());
    // Without a lock the file can still be read whole: writers only ever
    // replace it by a rename.
    if (!lock.held() && !lock.unavailable()) {
        error = lock.error();
        return std::nullopt;
    }
    if (lock.held()) removeStaleTemporaries(target());
    std::string text;
    nlohmann::json document;
    FileStamp stamp;
    std::optional<Bench> bench = loadLocked(error, text, document, stamp);
    if (bench) {
        m_known = stamp;
        m_othersWrote = false;
    }
    return bench;
}

std::optional<Bench> BenchFile::loadLocked(std::string &error, std::string &text, nlohmann::json &document,
                                           FileStamp &stamp) {
    std::filesystem::path file = target();
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0 && errno == ENOENT) return createDemo(file, error, text, stamp);
    if (fd < 0) {
        error = fileProblem("read the bench file", m_path, errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        error = fileProblem("read the bench file", m_path, errno);
    else if (error = unfit(info, m_path); error.empty() && !readAll(fd, text))
        error = fileProblem("read the bench file", m_path, errno);
    ::close(fd);
    if (!error.empty()) return std::nullopt;
    stamp = FileStamp::of(info);
    std::string reason;
    document = nlohmann::json::parse(text, nullptr, false);
    std::optional<Bench> bench = benchFromDocument(document, reason);
    if (!bench)
        error = "the bench file " + m_path.string() + " is not valid: " + reason +
                " (`vorlix-bench reset` replaces it with the demo set)";
    return bench;
}

std::optional<Bench> BenchFile::createDemo(const std::filesystem::path &file, std::string &error, std::string &text,
                                           FileStamp &stamp) {
    Bench demo = demoBench();
    text = benchToJson(demo);
    if (error = writeFileAtomically(file, text, &stamp); !error.empty()) return std::nullopt;
    return demo;
}

std::string BenchFile::update(const std::function<std::string(Bench &)> &change) {
    if (std::string error = prepareFolder(); !error.empty()) return error;
    FileLock lock(lockPath());
    if (!lock.held()) return lock.error();
    std::string error, text;
    nlohmann::json document;
    FileStamp stamp;
    std::optional<Bench> bench = loadLocked(error, text, document, stamp);
    if (!bench) return error;
    if (m_known && stamp != *m_known) m_othersWrote = true;
    m_known = stamp;
    if (error = change(*bench); !error.empty()) return error;
    std::string changed = benchToJson(*bench, document);
    if (changed == text) return {};
    if (error = writeFileAtomically(target(), changed, &stamp); !error.empty()) return error;
    m_known = stamp;
    return {};
}

std::string BenchFile::replace(const Bench &bench) {
    if (std::string error = prepareFolder(); !error.empty()) return error;
    FileLock lock(lockPath());
    if (!lock.held()) return lock.error();
    return writeFileAtomically(target(), benchToJson(bench));
}

bool BenchFile::changedByOthers() const { return m_othersWrote || FileStamp::at(target()) != m_known; }

} // namespace vorlix
