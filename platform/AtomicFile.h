// Whole-file writes that never leave a partial file: the data goes to a
// temporary file in the same folder, which is flushed and renamed over the
// target only when complete.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// False when the folder is not writable or any step fails; the old file,
// if any, is then left as it was.
bool WriteFileAtomically(const QString &path, const QByteArray &data);

} // namespace platform
