#include "app/CRegistrySection.h"

namespace {
// The registry ignores case; reading and writing spell the maker's key
// differently and reach the same key.
const QString kReadPrefix = QStringLiteral("SOFTWARE\\Brennac\\");
const QString kWritePrefix = QStringLiteral("Software\\Brennac\\");
} // namespace

CRegistrySection::CRegistrySection(QString section) : m_section(std::move(section)) {}

bool CRegistrySection::OpenForReading() {
    m_key.reset();
    m_key = platform::RegKey::open(platform::HKEY_LOCAL_MACHINE, kReadPrefix + m_section);
    return m_key.has_value();
}

bool CRegistrySection::OpenOrCreate(platform::RootKey root) {
    m_key.reset();
    const QString path = kWritePrefix + m_section;
    m_key = platform::RegKey::open(root, path);
    if (!m_key && platform::RegKey::create(root, path)) m_key = platform::RegKey::open(root, path);
    return m_key.has_value();
}

bool CRegistrySection::ReadValue(const QString &name, uint32_t &value) const {
    if (!m_key) return false;
    const std::optional<platform::RegValue> stored = m_key->queryValue(name);
    if (!stored || stored->type != platform::REG_DWORD) return false;
    value = stored->dword;
    return true;
}

bool CRegistrySection::WriteValue(const QString &name, uint32_t value) const {
    return m_key && m_key->setValue(name, platform::RegValue::Dword(value));
}

bool CRegistrySection::ReadText(const QString &name, QString &text) const {
    if (!m_key) return false;
    const std::optional<platform::RegValue> stored = m_key->queryValue(name);
    if (!stored || stored->type != platform::REG_SZ) return false;
    text = stored->text;
    return true;
}

bool CRegistrySection::WriteText(const QString &name, const QString &text) const {
    return m_key && m_key->setValue(name, platform::RegValue::String(text));
}
