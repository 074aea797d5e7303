// One section of the maker's registry key, "<maker>\<section>" under a root
// key, with at most one key open at a time. Values are REG_DWORD.
#pragma once

#include "platform/Registry.h"

#include <QString>

#include <cstdint>
#include <optional>

class CRegistrySection {
public:
    explicit CRegistrySection(QString section);

    // Opens the existing key "SOFTWARE\Brennac\<section>" under
    // HKEY_LOCAL_MACHINE; never creates it.
    bool OpenForReading();
    // Opens "Software\Brennac\<section>" under root, creating it when missing.
    bool OpenOrCreate(platform::RootKey root);
    // True only when the value exists and is a REG_DWORD.
    bool ReadValue(const QString &name, uint32_t &value) const;
    // Stores the value as a REG_DWORD; false when it could not be kept.
    bool WriteValue(const QString &name, uint32_t value) const;
    // As the two above, for a REG_SZ value.
    bool ReadText(const QString &name, QString &text) const;
    bool WriteText(const QString &name, const QString &text) const;

private:
    QString m_section;
    std::optional<platform::RegKey> m_key;
};
