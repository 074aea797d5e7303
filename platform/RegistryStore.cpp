#include "platform/RegistryStore.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace platform {
namespace {

const QString kHeader = QStringLiteral("; Tolvane registry: HKEY_LOCAL_MACHINE\n");

bool SameName(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString Escaped(const QString &text) {
    QString out;
    out.reserve(text.size() + 2);
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '"': out += QStringLiteral("\\\""); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        default: out += c;
        }
    }
    return '"' + out + '"';
}

// Reads a quoted, escaped text starting at line[pos] == '"'; pos ends just
// after the closing quote.
bool ReadQuoted(const QString &line, qsizetype &pos, QString &out) {
    if (pos >= line.size() || line[pos] != '"') return false;
    out.clear();
    for (++pos; pos < line.size(); ++pos) {
        const QChar c = line[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++pos >= line.size()) return false;
        switch (line[pos].unicode()) {
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: return false;
        }
    }
    return false;
}

// "dword:" followed by one to eight hexadecimal digits.
std::optional<uint32_t> ParseDword(QStringView text) {
    const QStringView prefix = u"dword:";
    if (!text.startsWith(prefix, Qt::CaseInsensitive)) return std::nullopt;
    const QStringView digits = text.mid(prefix.size());
    if (digits.isEmpty() || digits.size() > 8) return std::nullopt;
    bool ok = false;
    const uint32_t v = digits.toUInt(&ok, 16);
    if (!ok || digits.startsWith('+') || digits.startsWith('-')) return std::nullopt;
    return v;
}

} // namespace

RegistryStore::RegistryStore(QString filePath) : m_filePath(std::move(filePath)) {}

RegistryStore::LoadState RegistryStore::load() {
    m_keys.clear();
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        m_state = file.exists() ? LoadState::Corrupt : LoadState::Missing;
        return m_state;
    }
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decode(file.readAll());
    const bool ok = !decode.hasError() && parse(text);
    if (!ok) m_keys.clear();
    m_state = ok ? LoadState::Loaded : LoadState::Corrupt;
    return m_state;
}

bool RegistryStore::parse(const QString &text) {
    Key *current = nullptr;
    const QStringList lines = text.split('\n');
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(';')) continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            const QString path = line.mid(1, line.size() - 2);
            if (!isValidKeyPath(path)) return false;
            addKey(path);
            current = findKey(path);
        } else if (!current || !parseValueLine(line, *current)) {
            return false;
        }
    }
    return true;
}

bool RegistryStore::parseValueLine(const QString &line, Key &key) {
    qsizetype pos = 0;
    QString name;
    if (!ReadQuoted(line, pos, name) || pos >= line.size() || line[pos] != '=') return false;
    ++pos;
    if (line.mid(pos).startsWith('"')) {
        QString text;
        if (!ReadQuoted(line, pos, text) || pos != line.size()) return false;
        setValue(key.path, name, RegValue::String(text));
        return true;
    }
    const std::optional<uint32_t> dword = ParseDword(QStringView(line).mid(pos));
    if (!dword) return false;
    setValue(key.path, name, RegValue::Dword(*dword));
    return true;
}

QByteArray RegistryStore::serialize() const {
    QString out = kHeader;
    for (const Key &key : m_keys) {
        out += '\n' + QStringLiteral("[%1]\n").arg(key.path);
        for (const auto &[name, value] : key.values) {
            const QString data = value.type == REG_DWORD
                                     ? QStringLiteral("dword:%1").arg(value.dword, 8, 16, QChar('0'))
                                     : Escaped(value.text);
            out += Escaped(name) + '=' + data + '\n';
        }
    }
    return out.toUtf8();
}

bool RegistryStore::save() {
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    if (m_state == LoadState::Corrupt && !moveCorruptFileAside()) return false;
    if (!WriteFileAtomically(m_filePath, serialize())) return false;
    m_state = LoadState::Loaded;
    return true;
}

// A corrupt file is never written over: it may hold what someone wants back.
bool RegistryStore::moveCorruptFileAside() const {
    const QString aside = m_filePath + QStringLiteral(".corrupt");
    QFile::remove(aside);
    return QFile::rename(m_filePath, aside);
}

bool RegistryStore::hasKey(const QString &path) const {
    const QString below = path + '\\';
    for (const Key &key : m_keys)
        if (SameName(key.path, path) || key.path.startsWith(below, Qt::CaseInsensitive)) return true;
    return false;
}

void RegistryStore::addKey(const QString &path) {
    if (!findKey(path)) m_keys.push_back({path, {}});
}

const RegValue *RegistryStore::value(const QString &key, const QString &name) const {
    const Key *k = findKey(key);
    if (!k) return nullptr;
    for (const auto &[stored, value] : k->values)
        if (SameName(stored, name)) return &value;
    return nullptr;
}

void RegistryStore::setValue(const QString &key, const QString &name, const RegValue &value) {
    addKey(key);
    Key *k = findKey(key);
    for (auto &[stored, old] : k->values) {
        if (SameName(stored, name)) {
            old = value;
            return;
        }
    }
    k->values.emplace_back(name, value);
}

bool RegistryStore::isValidKeyPath(const QString &path) {
    if (path.isEmpty()) return false;
    for (const QString &part : path.split('\\'))
        if (part.isEmpty()) return false;
    for (QChar c : path)
        if (c.category() == QChar::Other_Control) return false;
    return true;
}

RegistryStore::Key *RegistryStore::findKey(const QString &path) {
    for (Key &key : m_keys)
        if (SameName(key.path, path)) return &key;
    return nullptr;
}

const RegistryStore::Key *RegistryStore::findKey(const QString &path) const {
    return const_cast<RegistryStore *>(this)->findKey(path);
}

} // namespace platform
