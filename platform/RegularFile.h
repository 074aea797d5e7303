// Whole-file reads of files that come from outside the program (settings,
// histories, configuration). Only a regular file, or a symbolic link to one,
// is read: a FIFO, a device or a folder in its place is refused without
// blocking, since opening a FIFO for reading waits for a writer forever.
#pragma once

#include "platform/FileStamp.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <optional>

namespace platform {

struct RegularFileRead {
    enum Status { Read, Missing, NotRegular, Failed, TooLarge };
    Status status = Missing;
    QByteArray data; // the whole file when Read
    std::size_t size = 0; // TooLarge: the size found (at least the limit plus one)
    std::optional<FileStamp> stamp; // of what was opened (Read and NotRegular)
};

// Reads the whole file. NotRegular is also reported on the warning channel,
// naming the file, so a user learns why the file was ignored.
RegularFileRead ReadRegularFile(const QString &path);
// As ReadRegularFile, for a file that may hold at most maxBytes: a larger
// one is TooLarge, and no more than one byte past the limit is ever read.
RegularFileRead ReadRegularFileUpTo(const QString &path, std::size_t maxBytes);

} // namespace platform
