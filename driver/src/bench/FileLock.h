// An exclusive advisory lock on a lock file, held for the object's lifetime,
// so that programs editing the same bench file take turns. The lock dies with
// the process.
#pragma once

#include <filesystem>
#include <string>

namespace vorlix {

class FileLock {
public:
    explicit FileLock(const std::filesystem::path &lockPath);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool held() const { return m_fd >= 0; }
    const std::string &error() const { return m_error; }

private:
    int m_fd = -1;
    std::string m_error;
};

} // namespace vorlix
