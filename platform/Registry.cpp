#include "platform/Registry.h"

#include "platform/Paths.h"
#include "platform/RegistryStore.h"

#include <map>
#include <memory>
#include <mutex>

namespace platform {

namespace {
std::function<RegularFileRead(const QString &)> g_reader;

RegularFileRead ReadThroughHook(const QString &path) {
    return g_reader ? g_reader(path) : ReadRegularFile(path);
}

// One store per registry file for the life of the process, read again only
// when the file changed on disk: the program reads and writes its settings
// many times, and the file may hold many keys of other programs.
std::mutex g_storesMutex;
std::map<QString, std::unique_ptr<RegistryStore>> g_stores;

// Runs use on the file's store, brought up to date, under the lock.
template <class Use>
auto WithStore(const QString &file, Use use) {
    const std::lock_guard lock(g_storesMutex);
    std::unique_ptr<RegistryStore> &store = g_stores[file];
    if (!store) store = std::make_unique<RegistryStore>(file, ReadThroughHook);
    store->refresh();
    return use(*store);
}
} // namespace

QString RegistryFilePath(RootKey) { return ConfigDir() + QStringLiteral("/registry.ini"); }

void SetRegistryFileReaderForTesting(std::function<RegularFileRead(const QString &path)> reader) {
    g_reader = std::move(reader);
}

RegKey::RegKey(QString file, QString path) : m_file(std::move(file)), m_path(std::move(path)) {}

std::optional<RegKey> RegKey::open(RootKey root, const QString &path) {
    if (!RegistryStore::isValidKeyPath(path)) return std::nullopt;
    const QString file = RegistryFilePath(root);
    const bool found = WithStore(file, [&](RegistryStore &store) { return store.hasKey(path); });
    return found ? std::optional<RegKey>(RegKey(file, path)) : std::nullopt;
}

std::optional<RegKey> RegKey::create(RootKey root, const QString &path) {
    if (!RegistryStore::isValidKeyPath(path)) return std::nullopt;
    const QString file = RegistryFilePath(root);
    const bool kept = WithStore(file, [&](RegistryStore &store) {
        if (store.hasKey(path)) return true;
        store.addKey(path);
        return store.save();
    });
    return kept ? std::optional<RegKey>(RegKey(file, path)) : std::nullopt;
}

std::optional<RegValue> RegKey::queryValue(const QString &name) const {
    return WithStore(m_file, [&](RegistryStore &store) {
        const RegValue *value = store.value(m_path, name);
        return value ? std::optional<RegValue>(*value) : std::nullopt;
    });
}

bool RegKey::setValue(const QString &name, const RegValue &value) const {
    return WithStore(m_file, [&](RegistryStore &store) {
        // A value that already holds what is written needs no rewrite of the file.
        if (store.state() == RegistryStore::LoadState::Loaded) {
            const RegValue *current = store.value(m_path, name);
            if (current && *current == value) return true;
        }
        store.setValue(m_path, name, value);
        return store.save();
    });
}

} // namespace platform
