#include "driver/src/bench/AtomicWrite.h"

#include "driver/src/bench/FileProblem.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlix {

namespace {

constexpr const char *kTemporaryMark = ".tmp-";
constexpr size_t kRandomLength = 6; // mkstemp's XXXXXX

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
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

// The old file's permission bits and owner on the new one. The owner is a
// best effort: only a privileged writer may give a file away.
void keepModeAndOwner(int fd, const std::filesystem::path &path) {
    struct stat old {};
    if (::stat(path.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return;
    ::fchmod(fd, old.st_mode & 07777);
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {} // a file of ours stays ours
}

std::string failure(const std::string &action, const std::filesystem::path &path, int err, const std::string &temp) {
    ::unlink(temp.c_str());
    return fileProblem(action, path, err);
}

bool randomPart(std::string_view text, bool needsCapitalOrDigit) {
    if (text.size() != kRandomLength) return false;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
        return false;
    return !needsCapitalOrDigit || std::any_of(text.begin(), text.end(), [](char c) {
        return std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c));
    });
}

bool isTemporaryOf(const std::string &name, const std::string &base) {
    if (name.size() <= base.size() + 1 || name.compare(0, base.size() + 1, base + ".") != 0) return false;
    std::string_view rest = std::string_view(name).substr(base.size() + 1);
    std::string_view mark = std::string_view(kTemporaryMark).substr(1);
    if (rest.substr(0, mark.size()) == mark) return randomPart(rest.substr(mark.size()), false);
    return randomPart(rest, true);
}

} // namespace

std::string writeFileAtomically(const std::filesystem::path &path, std::string_view data, FileStamp *written) {
    std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    std::string temp = (folder / (path.filename().string() + kTemporaryMark + "XXXXXX")).string();
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return fileProblem("create a temporary file beside", path, errno);
    keepModeAndOwner(fd, path);
    struct stat info {};
    if (!writeAll(fd, data) || ::fsync(fd) != 0 || ::fstat(fd, &info) != 0) {
        int err = errno;
        ::close(fd);
        return failure("write", temp, err, temp);
    }
    if (::close(fd) != 0) return failure("write", temp, errno, temp);
    if (::rename(temp.c_str(), path.c_str()) != 0) return failure("replace", path, errno, temp);
    syncFolder(folder);
    if (written) *written = FileStamp::of(info);
    return {};
}

int removeStaleTemporaries(const std::filesystem::path &path) {
    std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    std::string base = path.filename().string();
    std::error_code ec;
    int removed = 0;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (!isTemporaryOf(it->path().filename().string(), base) || !it->is_regular_file(kind) || it->is_symlink(kind))
            continue;
        if (std::filesystem::remove(it->path(), kind)) ++removed;
    }
    return removed;
}

} // namespace vorlix
