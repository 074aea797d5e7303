#include "platform/RegularFile.h"

#include <QFile>
#include <QtGlobal>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Closes the descriptor when the read ends, however it ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Reads straight into the buffer, sized by fstat; a file that grew meanwhile
// is read to its end all the same, or to one byte past the limit.
bool ReadAll(int fd, off_t sizeHint, std::optional<std::size_t> limit, QByteArray &out) {
    qsizetype used = 0;
    out.resize(static_cast<qsizetype>(sizeHint) + 1); // one more byte shows the end without another read
    for (;;) {
        if (limit && static_cast<std::size_t>(used) > *limit) break;
        if (used == out.size()) out.resize(out.size() * 2);
        const ssize_t n = ::read(fd, out.data() + used, static_cast<size_t>(out.size() - used));
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        used += n;
    }
    out.truncate(used);
    return true;
}

RegularFileRead Outcome(RegularFileRead::Status status, std::optional<FileStamp> stamp = std::nullopt) {
    RegularFileRead read;
    read.status = status;
    read.stamp = stamp;
    return read;
}

void ReportNotRegular(const QByteArray &name) {
    qWarning("%s is not a regular file; it is ignored", name.constData());
}

} // namespace

std::optional<FileStamp> FileStamp::OfPath(const QString &path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return Of(st);
}

namespace {
RegularFileRead Read(const QString &path, std::optional<std::size_t> limit) {
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK: opening a FIFO returns at once instead of waiting for a
    // writer; fstat then tells what was opened, with no window for a swap.
    Descriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return Outcome(RegularFileRead::Missing);
        if (errno == ENXIO) { // a socket, which cannot be opened at all
            ReportNotRegular(name);
            return Outcome(RegularFileRead::NotRegular);
        }
        return Outcome(RegularFileRead::Failed);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return Outcome(RegularFileRead::Failed);
    if (!S_ISREG(st.st_mode)) {
        ReportNotRegular(name);
        return Outcome(RegularFileRead::NotRegular, FileStamp::Of(st));
    }
    const auto tooLarge = [&](std::size_t found) {
        RegularFileRead read = Outcome(RegularFileRead::TooLarge, FileStamp::Of(st));
        read.size = found;
        return read;
    };
    // The size is checked before the read, so a huge file is never taken in.
    if (limit && static_cast<std::size_t>(st.st_size) > *limit) return tooLarge(static_cast<std::size_t>(st.st_size));
    RegularFileRead result = Outcome(RegularFileRead::Read, FileStamp::Of(st));
    if (!ReadAll(fd.get(), st.st_size, limit, result.data)) return Outcome(RegularFileRead::Failed);
    if (limit && static_cast<std::size_t>(result.data.size()) > *limit)
        return tooLarge(static_cast<std::size_t>(result.data.size()));
    return result;
}
} // namespace

RegularFileRead ReadRegularFile(const QString &path) { return Read(path, std::nullopt); }

RegularFileRead ReadRegularFileUpTo(const QString &path, std::size_t maxBytes) { return Read(path, maxBytes); }

} // namespace platform
