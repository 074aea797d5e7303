#include "platform/Registry.h"

#include "platform/Paths.h"
#include "platform/RegistryStore.h"

namespace platform {

QString RegistryFilePath(RootKey) { return ConfigDir() + QStringLiteral("/registry.ini"); }

RegKey::RegKey(QString file, QString path) : m_file(std::move(file)), m_path(std::move(path)) {}

std::optional<RegKey> RegKey::open(RootKey root, const QString &path) {
    if (!RegistryStore::isValidKeyPath(path)) return std::nullopt;
    RegistryStore store(RegistryFilePath(root));
    store.load();
    if (!store.hasKey(path)) return std::nullopt;
    return RegKey(RegistryFilePath(root), path);
}

std::optional<RegKey> RegKey::create(RootKey root, const QString &path) {
    if (!RegistryStore::isValidKeyPath(path)) return std::nullopt;
    RegistryStore store(RegistryFilePath(root));
    store.load();
    if (store.hasKey(path)) return RegKey(RegistryFilePath(root), path);
    store.addKey(path);
    if (!store.save()) return std::nullopt;
    return RegKey(RegistryFilePath(root), path);
}

std::optional<RegValue> RegKey::queryValue(const QString &name) const {
    RegistryStore store(m_file);
    store.load();
    const RegValue *value = store.value(m_path, name);
    return value ? std::optional<RegValue>(*value) : std::nullopt;
}

bool RegKey::setValue(const QString &name, const RegValue &value) const {
    RegistryStore store(m_file);
    // A value that already holds what is written needs no rewrite of the file.
    if (store.load() == RegistryStore::LoadState::Loaded) {
        const RegValue *current = store.value(m_path, name);
        if (current && *current == value) return true;
    }
    store.setValue(m_path, name, value);
    return store.save();
}

} // namespace platform
