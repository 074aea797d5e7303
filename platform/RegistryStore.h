// The registry file in memory: its keys and typed values, read from and
// written to the text format described in platform/Registry.h.
#pragma once

#include "platform/Registry.h"

#include <QString>

#include <utility>
#include <vector>

namespace platform {

class RegistryStore {
public:
    enum class LoadState { Missing, Loaded, Corrupt };

    explicit RegistryStore(QString filePath);

    // Reads the file; a missing or corrupt file leaves the store empty.
    LoadState load();
    // Writes the whole store atomically, keeping a corrupt file aside first.
    bool save();

    // True for a stored key and for any key above a stored one.
    bool hasKey(const QString &path) const;
    void addKey(const QString &path);
    const RegValue *value(const QString &key, const QString &name) const;
    void setValue(const QString &key, const QString &name, const RegValue &value);

    // A key path is one or more non-empty names joined by '\', with no
    // control characters.
    static bool isValidKeyPath(const QString &path);

private:
    struct Key {
        QString path;
        std::vector<std::pair<QString, RegValue>> values;
    };

    Key *findKey(const QString &path);
    const Key *findKey(const QString &path) const;
    bool parse(const QString &text);
    bool parseValueLine(const QString &line, Key &key);
    QByteArray serialize() const;
    bool moveCorruptFileAside() const;

    QString m_filePath;
    LoadState m_state = LoadState::Missing;
    std::vector<Key> m_keys;
};

} // namespace platform
