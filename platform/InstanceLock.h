// The single-instance lock: a lock file named after the application title in
// the runtime folder (platform::RuntimeDir), held with flock for the life of
// this object. The system drops the lock when the process ends, however it
// ends, so a crashed instance never blocks the next one.
#pragma once

#include <QString>

namespace platform {

class InstanceLock {
public:
    enum class State {
        Held,          // this process holds it
        HeldByAnother, // another holder (process or InstanceLock) has it
        Unavailable,   // the lock file cannot be opened: nothing is known
    };

    // Tries to take the lock at once; never waits.
    explicit InstanceLock(const QString &name);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    State state() const { return m_state; }
    bool heldByAnother() const { return m_state == State::HeldByAnother; }

    static QString lockFilePath(const QString &name);

private:
    int m_fd = -1;
    State m_state = State::Unavailable;
};

} // namespace platform
