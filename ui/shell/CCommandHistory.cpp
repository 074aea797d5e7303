#include "ui/shell/CCommandHistory.h"

#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"

#include <QtEndian>

namespace {

// Reads a 32-bit little-endian number at pos and moves past it.
bool ReadUInt32(const QByteArray &data, qsizetype &pos, quint32 &value) {
    if (data.size() - pos < 4) return false;
    value = qFromLittleEndian<quint32>(data.constData() + pos);
    pos += 4;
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
    const platform::RegularFileRead read = platform::ReadRegularFile(path);
    return read.status == platform::RegularFileRead::Read && LoadData(read.data);
}

bool CCommandHistory::LoadData(const QByteArray &data) {
    qsizetype pos = 0;
    quint32 count = 0;
    if (!ReadUInt32(data, pos, count)) return false;
    for (quint32 i = 0; i < count; ++i) {
        quint32 length = 0;
        if (!ReadUInt32(data, pos, length)) return false;
        // A length beyond the end of the file is damage: the entries read
        // so far stay.
        if (length > static_cast<quint64>(data.size() - pos)) return false;
        Add(data.mid(pos, length));
        pos += length;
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
