// CCommandHistory: the commands a panel has sent, oldest first, kept across
// runs in a small binary file (".j"): a 32-bit little-endian count, then per
// entry a 32-bit little-endian length and that many bytes of text.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

class CCommandHistory {
public:
    static constexpr int kMaxEntries = 201;

    // Appends the text as the newest entry, unless it repeats the newest one;
    // past kMaxEntries the oldest entry goes.
    void Add(const QByteArray &text);
    // The entry at index (0 the oldest); nullptr outside the list.
    const QByteArray *GetAt(int index) const;
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    void Clear() { m_entries.clear(); }

    // Adds the file's entries (the same rules as Add). False when the file
    // cannot be read, is not a regular file (reported, never waited on), or
    // ends early or is damaged; the entries read before the damage stay.
    bool Load(const QString &path);
    // Adds the entries of a history file's contents, as Load does.
    bool LoadData(const QByteArray &data);
    // Writes the whole list, replacing the file only once it is complete.
    bool Save(const QString &path) const;

    // Where a panel keeps its history file of this name.
    static QString FilePath(const QString &fileName);

private:
    std::vector<QByteArray> m_entries;
};
