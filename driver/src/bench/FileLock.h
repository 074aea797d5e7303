// An exclusive advisory lock on a lock file, held for the object's lifetime,
// so that programs editing the same bench file take turns, and so that a
// port one program opened is busy for the others. The lock dies with the
// process.
//
// In a folder where the lock file cannot be created (read-only, or another
// user's), an existing lock file is still locked through a read-only open;
// when there is none the lock is `unavailable`, and the caller decides
// whether it can do without (reading can: the bench file is only ever
// replaced whole).
#pragma once

#include <filesystem>
#include <string>

namespace vorlix {

class FileLock {
public:
    enum class Wait { UntilFree, Never };

    explicit FileLock(const std::filesystem::path &lockPath, Wait wait = Wait::UntilFree);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool held() const { return m_fd >= 0; }
    // Another holder has it (only when told not to wait).
    bool busy() const { return m_busy; }
    // The folder allows no lock file here.
    bool unavailable() const { return m_unavailable; }
    const std::string &error() const { return m_error; }

private:
    int open(const std::filesystem::path &lockPath);

    int m_fd = -1;
    bool m_busy = false;
    bool m_unavailable = false;
    std::string m_error;
};

} // namespace vorlix
