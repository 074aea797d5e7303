// HKEY_LOCAL_MACHINE, kept in one text file in the user's config folder.
//
// Key paths are compared without regard to case ("SOFTWARE\Brennac\X" and
// "Software\Brennac\X" are one key), as are value names. Values are typed,
// REG_DWORD or REG_SZ, and the types are kept apart: a value asked for as a
// DWORD is only a DWORD when it was stored as one.
//
// Every operation reads the file afresh; every change rewrites it
// atomically. The file is UTF-8 text in the manner of a registry export:
//
//   ; Tolvane registry: HKEY_LOCAL_MACHINE
//   [Software\Brennac\IORFCard]
//   "CurCard"=dword:00000001
//   "Owner"="text, with \" \\ \n \r escaped"
//
// Blank lines and lines starting with ';' are ignored. A file with any
// other kind of line, a value before the first key or invalid UTF-8 is
// corrupt: it reads as an empty registry and is left untouched by reads;
// the first change moves it aside to "<file>.corrupt" before writing anew.
#pragma once

#include <QString>

#include <cstdint>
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
