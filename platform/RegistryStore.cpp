#include "platform/RegistryStore.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace platform {
namespace {

const QString kHeader = QStringLiteral("; Tolvane registry: HKEY_LOCAL_MACHINE\n");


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
bool ReadQuoted(QStringView line, qsizetype &pos, QString &out) {
    if (pos >= line.size() || line[pos] != '"') return false;
    out.clear();
    for (++pos; pos < line.size(); ++pos) {
        qsizetype plain = pos;
        while (plain < line.size() && line[plain] != u'"' && line[plain] != u'\\') ++plain;
        out += line.mid(pos, plain - pos);
        pos = plain;
        if (pos >= line.size()) return false;
        if (line[pos] == u'"') {
            ++pos;
            return true;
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

bool IsHexDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// "dword:" followed by exactly eight hexadecimal digits, as the file is
// written: a shorter or longer number is damage, never another value.
std::optional<uint32_t> ParseDword(QStringView text) {
    const QStringView prefix = u"dword:";
    if (!text.startsWith(prefix, Qt::CaseInsensitive)) return std::nullopt;
    const QStringView digits = text.mid(prefix.size());
    if (digits.size() != 8 || !std::all_of(digits.begin(), digits.end(), IsHexDigit)) return std::nullopt;
    return digits.toUInt(nullptr, 16);
}

} // namespace

// Equal names under QString's case-insensitive comparison (which folds
// each code point) hash alike: the hash folds each code point too.
size_t RegistryStore::Caseless::hash(size_t seed) const {
    size_t h = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (c < 0x80) { // the common case, folded here
            h = h * 131 + (c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        h = h * 131 + QChar::toCaseFolded(c);
    }
    return qHash(h, seed);
}

RegistryStore::RegistryStore(QString filePath, Reader reader)
    : m_filePath(std::move(filePath)), m_reader(std::move(reader)) {}

void RegistryStore::clear() {
    m_keys.clear();
    m_keyIndex.clear();
    m_valueIndex.clear();
}

RegistryStore::LoadState RegistryStore::load() {
    clear();
    const RegularFileRead read = m_reader(m_filePath);
    m_stamp = read.stamp;
    m_known = true;
    switch (read.status) {
    case RegularFileRead::Read: return loadData(read.data);
    case RegularFileRead::Missing: return m_state = LoadState::Missing;
    case RegularFileRead::NotRegular: return m_state = LoadState::NotRegular;
    case RegularFileRead::Failed: break;
    }
    return m_state = LoadState::Corrupt; // there, but unreadable: kept aside before a write
}

RegistryStore::LoadState RegistryStore::refresh() {
    if (m_known && FileStamp::OfPath(m_filePath) == m_stamp) return m_state;
    return load();
}

RegistryStore::LoadState RegistryStore::loadData(const QByteArray &data) {
    clear();
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decode(data);
    const bool ok = !decode.hasError() && parse(text);
    if (!ok) clear();
    return m_state = ok ? LoadState::Loaded : LoadState::Corrupt;
}

bool RegistryStore::parse(QStringView text) {
    // Every line is at most one key or one value: the indexes never grow
    // (and rehash) while the file is read.
    const qsizetype lines = text.count(u'\n') + 1;
    m_keyIndex.reserve(lines);
    m_valueIndex.reserve(lines);
    std::optional<size_t> current;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0) end = text.size();
        const QStringView line = text.mid(start, end - start).trimmed();
        start = end + 1;
        if (line.isEmpty() || line.startsWith(u';')) continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QStringView path = line.mid(1, line.size() - 2);
            if (!isValidKeyPath(path)) return false;
            current = keyIndexFor(path.toString());
        } else if (!current || !parseValueLine(line, *current)) {
            return false;
        }
    }
    return true;
}

bool RegistryStore::parseValueLine(QStringView line, size_t key) {
    qsizetype pos = 0;
    QString name;
    if (!ReadQuoted(line, pos, name) || pos >= line.size() || line[pos] != '=') return false;
    ++pos;
    if (line.mid(pos).startsWith(u'"')) {
        QString text;
        if (!ReadQuoted(line, pos, text) || pos != line.size()) return false;
        setValueOf(key, name, RegValue::String(text));
        return true;
    }
    const std::optional<uint32_t> dword = ParseDword(line.mid(pos));
    if (!dword) return false;
    setValueOf(key, name, RegValue::Dword(*dword));
    return true;
}

QByteArray RegistryStore::fileData() const {
    QString out = kHeader;
    for (const Key &key : m_keys) {
        out += u'\n';
        out += u'[';
        out += key.path;
        out += u"]\n";
        for (const auto &[name, value] : key.values) {
            out += Escaped(name);
            out += u'=';
            out += value.type == REG_DWORD ? QStringLiteral("dword:%1").arg(value.dword, 8, 16, QChar('0'))
                                           : Escaped(value.text);
            out += u'\n';
        }
    }
    return out.toUtf8();
}

bool RegistryStore::save() {
    if (m_state == LoadState::NotRegular) {
        qWarning("%s is not a regular file; the settings are not saved", qPrintable(m_filePath));
        m_known = false;
        return false;
    }
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    const bool saved = (m_state != LoadState::Corrupt || moveCorruptFileAside()) &&
                       WriteFileAtomically(m_filePath, fileData());
    // After a failure the file is read again before the next use, so memory
    // never holds what the file does not.
    m_known = saved;
    if (!saved) return false;
    m_stamp = FileStamp::OfPath(m_filePath);
    m_state = LoadState::Loaded;
    return true;
}

// A corrupt file is never written over: it may hold what someone wants
// back. Each one gets a name of its own, "<file>.corrupt", then
// "<file>.corrupt.1", ".2" and so on; rename never replaces an existing file.
bool RegistryStore::moveCorruptFileAside() const {
    const QString aside = m_filePath + QStringLiteral(".corrupt");
    for (int n = 0;; ++n) {
        const QString name = n == 0 ? aside : aside + '.' + QString::number(n);
        if (QFileInfo::exists(name) || QFileInfo(name).isSymLink()) continue;
        return QFile::rename(m_filePath, name);
    }
}

// A key above stored ones is looked for only when the key itself is not
// stored, once per opening: a scan is cheap enough there.
bool RegistryStore::hasKey(const QString &path) const {
    if (m_keyIndex.contains({path})) return true;
    const QString below = path + '\\';
    return std::any_of(m_keys.begin(), m_keys.end(),
                       [&](const Key &key) { return key.path.startsWith(below, Qt::CaseInsensitive); });
}

void RegistryStore::addKey(const QString &path) { keyIndexFor(path); }

size_t RegistryStore::keyIndexFor(const QString &path) {
    if (const auto at = m_keyIndex.constFind({path}); at != m_keyIndex.cend()) return *at;
    m_keyIndex.insert({path}, m_keys.size());
    m_keys.push_back({path, {}});
    return m_keys.size() - 1;
}

const RegValue *RegistryStore::value(const QString &key, const QString &name) const {
    const auto k = m_keyIndex.constFind({key});
    if (k == m_keyIndex.cend()) return nullptr;
    const auto at = m_valueIndex.constFind({*k, {name}});
    return at == m_valueIndex.cend() ? nullptr : &m_keys[*k].values[*at].second;
}

void RegistryStore::setValue(const QString &key, const QString &name, const RegValue &value) {
    setValueOf(keyIndexFor(key), name, value);
}

void RegistryStore::setValueOf(size_t key, const QString &name, const RegValue &value) {
    std::vector<std::pair<QString, RegValue>> &values = m_keys[key].values;
    std::pair<size_t, Caseless> id{key, {name}};
    if (const auto at = m_valueIndex.constFind(id); at != m_valueIndex.cend()) {
        values[*at].second = value;
        return;
    }
    m_valueIndex.insert(std::move(id), values.size());
    values.emplace_back(name, value);
}

bool RegistryStore::isValidKeyPath(QStringView path) {
    if (path.isEmpty()) return false;
    for (QStringView part : path.split(u'\\'))
        if (part.isEmpty()) return false;
    for (QChar c : path)
        if (c.category() == QChar::Other_Control) return false;
    return true;
}

} // namespace platform
