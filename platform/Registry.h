// HKEY_LOCAL_MACHINE, kept in one text file in the user's config folder.
//
// Key paths are compared without regard to case ("SOFTWARE\Brennac\X" and
// "Software\Brennac\X" are one key), as are value names. Values are typed,
// REG_DWORD or REG_SZ, and the types are kept apart: a value asked for as a
// DWORD is only a DWORD when it was stored as one.
//
// The file is read once and kept in memory, indexed: an operation reads it
// again only when it changed on disk (another identity, size or time) since
// the program last read or wrote it, so a file with many keys of other
// programs costs one read however many values are looked up. Every change
// rewrites the file atomically, each key that did not change as the very
// text it was read as; writing the value a key already holds writes nothing. The file is UTF-8 text in the manner of a registry export:
//
//   ; Tolvane registry: HKEY_LOCAL_MACHINE
//   [Software\Brennac\IORFCard]
//   "CurCard"=dword:00000001
//   "Owner"="text, with \" \\ \n \r escaped"
//
// Blank lines and lines starting with ';' are ignored. A file with any
// other kind of line, a value before the first key or invalid UTF-8 is
// corrupt: it reads as an empty registry and is left untouched by reads;
// the first change moves it aside before writing anew, to "<file>.corrupt",
// or "<file>.corrupt.1", ".2"... when earlier damaged files lie there, so
// none is lost. A dword is exactly eight hexadecimal digits.
//
// What is not a regular file (a FIFO, a device, a folder) in place of the
// file reads as a missing file, is reported, and is never written over.
#pragma once

#include "platform/RegularFile.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace platform {

enum class RootKey { LocalMachine };
inline constexpr RootKey HKEY_LOCAL_MACHINE = RootKey::LocalMachine;

enum RegType : uint32_t { REG_SZ = 1, REG_DWORD = 4 };

struct RegValue {
    RegType type = REG_DWORD;
    uint32_t dword = 0; // REG_DWORD
    QString text;       // REG_SZ

    static RegValue Dword(uint32_t v) { return {REG_DWORD, v, {}}; }
    static RegValue String(const QString &s) { return {REG_SZ, 0, s}; }
    bool operator==(const RegValue &) const = default;
};

// The file that holds a root key: <ConfigDir>/registry.ini.
QString RegistryFilePath(RootKey root);

// Tests count or script the reads of registry files; an empty function
// restores plain reads (ReadRegularFile).
void SetRegistryFileReaderForTesting(std::function<RegularFileRead(const QString &path)> reader);

// An open key: a root and a path, like a registry handle.
class RegKey {
public:
    // The key when it exists (it, or a key below it, is stored).
    static std::optional<RegKey> open(RootKey root, const QString &path);
    // The key, created (and written to the file) when missing; nothing when
    // the path is malformed or the file cannot be written.
    static std::optional<RegKey> create(RootKey root, const QString &path);

    std::optional<RegValue> queryValue(const QString &name) const;
    // False when the file cannot be written.
    bool setValue(const QString &name, const RegValue &value) const;

    const QString &path() const { return m_path; }

private:
    RegKey(QString file, QString path);

    QString m_file;
    QString m_path;
};

} // namespace platform
