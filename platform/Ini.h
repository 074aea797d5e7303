// Private-profile reading: one key of one section of an INI file.
//
// The file is UTF-8 (a leading byte order mark is skipped). Section and key
// names match without regard to case; spaces around names and values are
// dropped, and one pair of matching quotes (' or ") around a value is
// removed. The first matching key wins. The text returned holds at most
// kProfileStringMax characters, as the fixed lookup buffer of 260 did.
#pragma once

#include <QString>

namespace platform {

inline constexpr int kProfileStringMax = 259;

// The value, or defaultText when the file, the section or the key is missing
// or the key name is empty. What is not a regular file (a FIFO, a folder)
// counts as missing and is reported, never waited on.
QString GetPrivateProfileString(const QString &section, const QString &key,
                                const QString &defaultText, const QString &filePath);
// The same lookup in the contents of an INI file.
QString ProfileStringFromData(const QByteArray &fileData, const QString &section, const QString &key,
                              const QString &defaultText);

} // namespace platform
