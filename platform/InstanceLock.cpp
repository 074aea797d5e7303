#include "platform/InstanceLock.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

QString InstanceLock::lockFilePath(const QString &name) {
    return RuntimeDir() + '/' + name + QStringLiteral(".lock");
}

InstanceLock::InstanceLock(const QString &name) {
    QDir().mkpath(RuntimeDir());
    // Close-on-exec, so that a program started from this one does not keep
    // the lock alive after this process ends.
    m_fd = ::open(QFile::encodeName(lockFilePath(name)).constData(),
                  O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        qWarning("Instance lock %s cannot be opened: %s", qPrintable(lockFilePath(name)),
                 strerror(errno));
        return;
    }
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
        m_state = State::Held;
        return;
    }
    m_state = errno == EWOULDBLOCK ? State::HeldByAnother : State::Unavailable;
    ::close(m_fd);
    m_fd = -1;
}

InstanceLock::~InstanceLock() {
    if (m_fd >= 0) ::close(m_fd);
}

} // namespace platform
