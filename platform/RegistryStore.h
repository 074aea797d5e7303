// The registry file in memory: its keys and typed values, read from and
// written to the text format described in platform/Registry.h. Keys and
// value names are found through hash indexes that ignore case, so
// reading a file of n keys and looking any of them up costs O(n) and O(1),
// however many keys of other programs the file holds; keys keep the order of
// the file and new ones go at the end.
#pragma once

#include "platform/FileStamp.h"
#include "platform/Registry.h"
#include "platform/RegularFile.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

class RegistryStore {
public:
    // NotRegular: a FIFO, a device or a folder stands where the file goes;
    // it reads as empty and is never written over.
    enum class LoadState { Missing, Loaded, Corrupt, NotRegular };
    using Reader = std::function<RegularFileRead(const QString &path)>;

    explicit RegistryStore(QString filePath, Reader reader = ReadRegularFile);

    // Reads the file; a missing, corrupt or non-regular file leaves the store empty.
    LoadState load();
    // Reads the file again only when it is not the file this store last read
    // or wrote (see FileStamp); otherwise keeps what is in memory.
    LoadState refresh();
    // Takes the contents of a registry file as if read from the file.
    LoadState loadData(const QByteArray &data);
    // Writes the whole store atomically, keeping a corrupt file aside first.
    bool save();
    LoadState state() const { return m_state; }
    // The file's contents for the store as it is.
    QByteArray fileData() const;

    // True for a stored key and for any key above a stored one.
    bool hasKey(const QString &path) const;
    void addKey(const QString &path);
    const RegValue *value(const QString &key, const QString &name) const;
    void setValue(const QString &key, const QString &name, const RegValue &value);

    // A key path is one or more non-empty names joined by '\', with no
    // control characters.
    static bool isValidKeyPath(QStringView path);

private:
    struct Key {
        QString path;
        std::vector<std::pair<QString, RegValue>> values;
    };
    // A stored name as an index key: compared and hashed without regard to
    // case, sharing the stored text rather than keeping a folded copy.
    struct Caseless {
        QString text;
        bool operator==(const Caseless &o) const { return text.compare(o.text, Qt::CaseInsensitive) == 0; }
        friend size_t qHash(const Caseless &name, size_t seed = 0) { return name.hash(seed); }
        size_t hash(size_t seed) const;
    };

    void clear();
    void setValueOf(size_t key, const QString &name, const RegValue &value);
    size_t keyIndexFor(const QString &path);
    bool parse(QStringView text);
    bool parseValueLine(QStringView line, size_t key);
    bool moveCorruptFileAside() const;

    QString m_filePath;
    Reader m_reader;
    LoadState m_state = LoadState::Missing;
    // The stamp of the file as last read or written; m_known is false until
    // the file has been read and after a failed write.
    std::optional<FileStamp> m_stamp;
    bool m_known = false;
    std::vector<Key> m_keys;
    QHash<Caseless, size_t> m_keyIndex; // path -> position in m_keys
    // (position in m_keys, value name) -> position in the key's values
    QHash<std::pair<size_t, Caseless>, size_t> m_valueIndex;
};

} // namespace platform
