// A FIFO standing where a program expects one of its files, and a watchdog
// for the code that reads it. Opening a FIFO for reading waits for a writer,
// and reading it waits for data: code that does either would hang the test,
// so after a long grace period the watchdog plays the writer (opens the
// write end and closes it, which ends the reader's wait with no data) and
// reports that the code had blocked.
#pragma once

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

class FifoInPlace {
public:
    explicit FifoInPlace(QString path) : m_path(std::move(path)) {
        EXPECT_EQ(::mkfifo(QFile::encodeName(m_path).constData(), 0600), 0) << qPrintable(m_path);
    }

    // Runs read on another thread; true when it returned by itself, false
    // when it blocked on the FIFO and had to be released.
    template <class Read>
    bool returnsWithoutAWriter(Read &&read) const {
        auto done = std::async(std::launch::async, std::forward<Read>(read));
        // A hang guard, not a speed limit: a read that does not touch the
        // FIFO returns in microseconds.
        if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready) return true;
        while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
            const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
        return false;
    }

private:
    QString m_path;
};
