#include "ui/shell/CCommandHistory.h"

#include "platform/AtomicFile.h"
#include "platform/Paths.h"

#include <QFile>
#include <QtEndian>

namespace {

bool ReadUInt32(QFile &file, quint32 &value) {
    uchar raw[4];
    if (file.read(reinterpret_cast<char *>(raw), 4) != 4) return false;
    value = qFromLittleEndian<quint32>(raw);
    return true;
}

void AppendUInt32(QByteArray &data, quint32 value) {
    uchar raw[4];
    qToLittleEndian(value, raw);
    data.append(reinterpret_cast<const char *>(raw), 4);
}

} // namespace

void CCommandHistory::Add(const QByteArray &text) {
    if (!m_entries.empty() && m_entries.back() == text) return;
    if (GetCount() >= kMaxEntries) m_entries.erase(m_entries.begin());
    m_entries.push_back(text);
}

const QByteArray *CCommandHistory::GetAt(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return &m_entries[static_cast<size_t>(index)];
}

bool CCommandHistory::Load(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    quint32 count = 0;
    if (!ReadUInt32(file, count)) return false;
    for (quint32 i = 0; i < count; ++i) {
        quint32 length = 0;
        if (!ReadUInt32(file, length)) return false;
        // A length beyond the end of the file is damage, not a reason to
        // allocate: the entries read so far stay.
        if (length > static_cast<quint64>(file.size() - file.pos())) return false;
        const QByteArray text = file.read(length);
        if (text.size() != static_cast<qsizetype>(length)) return false;
        Add(text);
    }
    return true;
}

bool CCommandHistory::Save(const QString &path) const {
    QByteArray data;
    AppendUInt32(data, static_cast<quint32>(m_entries.size()));
    for (const QByteArray &text : m_entries) {
        AppendUInt32(data, static_cast<quint32>(text.size()));
        data.append(text);
    }
    return platform::WriteFileAtomically(path, data);
}

QString CCommandHistory::FilePath(const QString &fileName) { return platform::WritableFilePath(fileName); }
