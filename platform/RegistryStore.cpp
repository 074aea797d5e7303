#include "platform/RegistryStore.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace platform {
namespace {

constexpr QByteArrayView kHeader = "; Tolvane registry: HKEY_LOCAL_MACHINE\n";
constexpr QByteArrayView kByteOrderMark = "\xEF\xBB\xBF";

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

uchar FoldAscii(uchar c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

// The code point whose UTF-8 sequence starts at text[pos]; pos ends after it.
char32_t DecodeAt(QByteArrayView text, qsizetype &pos) {
    const uchar lead = text[pos++];
    if (lead < 0x80) return lead;
    const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    char32_t c = lead & (0x3F >> more);
    for (int i = 0; i < more && pos < text.size(); ++i) c = (c << 6) | (uchar(text[pos++]) & 0x3F);
    return c;
}

// The line without the white space (as QChar::isSpace has it) at either end.
QByteArrayView Trimmed(QByteArrayView line) {
    qsizetype begin = 0, end = line.size();
    while (begin < end) {
        qsizetype next = begin;
        if (!QChar::isSpace(DecodeAt(line, next))) break;
        begin = next;
    }
    while (end > begin) {
        qsizetype last = end - 1;
        while (last > begin && (uchar(line[last]) & 0xC0) == 0x80) --last; // back to the lead byte
        qsizetype pos = last;
        if (!QChar::isSpace(DecodeAt(line, pos))) break;
        end = last;
    }
    return line.sliced(begin, end - begin);
}

// Calls use(trimmed line, start, end after its newline) for each line of
// text from `from` on, while use returns true; false when use did.
template <class Use>
bool ForEachLine(QByteArrayView text, qsizetype from, Use use) {
    for (qsizetype start = from;;) {
        const qsizetype newline = text.indexOf('\n', start);
        const qsizetype stop = newline < 0 ? text.size() : newline;
        if (!use(Trimmed(text.sliced(start, stop - start)), start, newline < 0 ? stop : stop + 1)) return false;
        if (newline < 0) return true;
        start = newline + 1;
    }
}

bool IsFiller(QByteArrayView line) { return line.isEmpty() || line.startsWith(';'); }

// The path of a "[path]" line.
std::optional<QByteArrayView> HeaderPath(QByteArrayView line) {
    if (line.size() < 2 || !line.startsWith('[') || !line.endsWith(']')) return std::nullopt;
    return line.sliced(1, line.size() - 2);
}

// Reads a quoted, escaped text starting at line[pos] == '"' into out (when
// given; without it the text is only checked); pos ends just after the
// closing quote.
bool ReadQuoted(QByteArrayView line, qsizetype &pos, QString *out) {
    if (pos >= line.size() || line[pos] != '"') return false;
    if (out) out->clear();
    for (++pos; pos < line.size(); ++pos) {
        qsizetype plain = pos;
        while (plain < line.size() && line[plain] != '"' && line[plain] != '\\') ++plain;
        if (out) *out += QString::fromUtf8(line.sliced(pos, plain - pos));
        pos = plain;
        if (pos >= line.size()) return false;
        if (line[pos] == '"') {
            ++pos;
            return true;
        }
        if (++pos >= line.size()) return false;
        char unescaped = 0;
        switch (line[pos]) {
        case '\\': unescaped = '\\'; break;
        case '"': unescaped = '"'; break;
        case 'n': unescaped = '\n'; break;
        case 'r': unescaped = '\r'; break;
        default: return false;
        }
        if (out) *out += QLatin1Char(unescaped);
    }
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "dword:" followed by exactly eight hexadecimal digits, as the file is
// written: a shorter or longer number is damage, never another value.
std::optional<uint32_t> ParseDword(QByteArrayView text) {
    constexpr QByteArrayView prefix = "dword:";
    if (text.size() != prefix.size() + 8 || qstrnicmp(text.data(), prefix.data(), prefix.size()) != 0)
        return std::nullopt;
    uint32_t value = 0;
    for (char c : text.sliced(prefix.size())) {
        const int digit = HexDigit(c);
        if (digit < 0) return std::nullopt;
        value = (value << 4) | uint32_t(digit);
    }
    return value;
}

// Checks a "name"=value line and, given out, reads it there.
bool ReadValueLine(QByteArrayView line, std::pair<QString, RegValue> *out) {
    qsizetype pos = 0;
    if (!ReadQuoted(line, pos, out ? &out->first : nullptr) || pos >= line.size() || line[pos] != '=') return false;
    ++pos;
    if (line.sliced(pos).startsWith('"')) {
        QString text;
        if (!ReadQuoted(line, pos, out ? &text : nullptr) || pos != line.size()) return false;
        if (out) out->second = RegValue::String(text);
        return true;
    }
    const std::optional<uint32_t> dword = ParseDword(line.sliced(pos));
    if (!dword) return false;
    if (out) out->second = RegValue::Dword(*dword);
    return true;
}

// Whether text equals other (or, with prefix, starts with it) without
// regard to case. ASCII is compared here; beyond it QString's comparison,
// which folds each code point, decides.
bool CaselessMatch(QByteArrayView text, QByteArrayView other, bool prefix) {
    const qsizetype n = std::min(text.size(), other.size());
    for (qsizetype i = 0; i < n; ++i) {
        const uchar a = text[i], b = other[i];
        if ((a | b) >= 0x80) {
            const QString t = QString::fromUtf8(text), o = QString::fromUtf8(other);
            return prefix ? t.startsWith(o, Qt::CaseInsensitive) : t.compare(o, Qt::CaseInsensitive) == 0;
        }
        if (FoldAscii(a) != FoldAscii(b)) return false;
    }
    return prefix ? n == other.size() : text.size() == other.size();
}

// A C0 or C1 control character (U+0080..U+009F is C2 80..C2 9F in UTF-8).
bool HasControlCharacter(QByteArrayView utf8) {
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const uchar c = utf8[i];
        if (c < 0x20 || c == 0x7F || (c == 0xC2 && i + 1 < utf8.size() && uchar(utf8[i + 1]) < 0xA0)) return true;
    }
    return false;
}

bool IsValidKeyPathUtf8(QByteArrayView path) {
    return !path.isEmpty() && !path.startsWith('\\') && !path.endsWith('\\') && !path.contains("\\\\") &&
           !HasControlCharacter(path);
}

// Puts a value under its name, replacing one of the same name.
void SetIn(std::vector<std::pair<QString, RegValue>> &values, const QString &name, const RegValue &value) {
    const auto same = [&](const auto &entry) { return entry.first.compare(name, Qt::CaseInsensitive) == 0; };
    if (const auto at = std::find_if(values.begin(), values.end(), same); at != values.end())
        at->second = value;
    else
        values.emplace_back(name, value);
}

// Ends what is written with a newline when the last line of the file had none.
void EndLine(QByteArray &out) {
    if (!out.endsWith('\n')) out += '\n';
}

} // namespace

bool RegistryStore::Caseless::operator==(const Caseless &o) const {
    return folded == o.folded && CaselessMatch(utf8, o.utf8, false);
}

// Names equal under CaselessMatch hash alike: the hash folds each code
// point as QString's comparison does.
RegistryStore::Caseless::Caseless(QByteArrayView text) : utf8(text), folded(0) {
    for (qsizetype i = 0; i < utf8.size();) {
        const uchar c = utf8[i];
        if (c < 0x80) { // the common case, folded here
            folded = folded * 131 + FoldAscii(c);
            ++i;
            continue;
        }
        folded = folded * 131 + QChar::toCaseFolded(DecodeAt(utf8, i));
    }
}

RegistryStore::RegistryStore(QString filePath, Reader reader)
    : m_filePath(std::move(filePath)), m_reader(std::move(reader)) {}

void RegistryStore::clear() {
    m_data.clear();
    m_textStart = 0;
    m_stretches.clear();
    m_fileStretches = 0;
    m_keys.clear();
    m_addedPaths.clear();
    m_keyIndex.clear();
    m_values.clear();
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
    case RegularFileRead::Failed:
    case RegularFileRead::TooLarge: break;
    }
    return m_state = LoadState::Corrupt; // there, but unreadable: kept aside before a write
}

RegistryStore::LoadState RegistryStore::refresh() {
    if (m_known && FileStamp::OfPath(m_filePath) == m_stamp) return m_state;
    return load();
}

RegistryStore::LoadState RegistryStore::loadData(const QByteArray &data) {
    clear();
    m_data = data;
    const bool ok = index();
    if (!ok) clear();
    return m_state = ok ? LoadState::Loaded : LoadState::Corrupt;
}

// One pass over the file: checks every line (invalid UTF-8 or a line that is
// no key, value, comment or blank makes the file corrupt), and records where
// each key's text lies.
bool RegistryStore::index() {
    const QByteArrayView text(m_data);
    if (!text.isValidUtf8()) return false;
    m_textStart = text.startsWith(kByteOrderMark) ? kByteOrderMark.size() : 0;
    // Every key has a '[': the index never grows (and rehashes) while the file is read.
    const auto keys = std::count(text.begin(), text.end(), '[');
    m_keyIndex.reserve(keys);
    m_keys.reserve(keys);
    m_stretches.reserve(keys);
    qsizetype contentEnd = m_textStart; // after the last key or value line
    const bool ok = ForEachLine(text, m_textStart, [&](QByteArrayView line, qsizetype start, qsizetype end) {
        if (IsFiller(line)) return true;
        if (const std::optional<QByteArrayView> path = HeaderPath(line)) {
            if (!IsValidKeyPathUtf8(*path)) return false;
            // The blank and comment lines before the first key belong to the file's head.
            addStretch(keyFor(*path), m_stretches.empty() ? start : contentEnd, start, end);
        } else if (m_stretches.empty() || !ReadValueLine(line, nullptr)) {
            return false;
        } else {
            m_stretches.back().end = end;
        }
        contentEnd = end;
        return true;
    });
    m_fileStretches = m_stretches.size();
    return ok;
}

void RegistryStore::addStretch(uint32_t key, qsizetype lead, qsizetype body, qsizetype end) {
    const auto at = int32_t(m_stretches.size());
    m_stretches.push_back({lead, body, end, key, -1});
    Key &k = m_keys[key];
    (k.lastStretch < 0 ? k.firstStretch : m_stretches[k.lastStretch].nextOfKey) = at;
    k.lastStretch = at;
}

uint32_t RegistryStore::keyFor(QByteArrayView path) {
    const Caseless name(path);
    if (const auto at = m_keyIndex.constFind(name); at != m_keyIndex.cend()) return *at;
    const auto key = uint32_t(m_keys.size());
    m_keyIndex.insert(name, key);
    m_keys.push_back({path});
    return key;
}

std::optional<uint32_t> RegistryStore::findKey(const QString &path) const {
    const QByteArray utf8 = path.toUtf8();
    const auto at = m_keyIndex.constFind(Caseless(utf8));
    return at == m_keyIndex.cend() ? std::nullopt : std::optional<uint32_t>(*at);
}

RegistryStore::Values &RegistryStore::valuesOf(uint32_t key) {
    const auto found = m_values.find(key);
    if (found != m_values.end()) return found->second;
    Values &values = m_values[key];
    const QByteArrayView text(m_data);
    for (int32_t s = m_keys[key].firstStretch; s >= 0; s = m_stretches[s].nextOfKey) {
        const Stretch &stretch = m_stretches[s];
        if (stretch.body < 0) continue; // added since the read
        ForEachLine(text.first(stretch.end), stretch.body, [&](QByteArrayView line, qsizetype, qsizetype) {
            std::pair<QString, RegValue> value;
            if (!IsFiller(line) && !HeaderPath(line) && ReadValueLine(line, &value))
                SetIn(values, value.first, value.second);
            return true;
        });
    }
    return values;
}

QByteArray RegistryStore::fileData() const {
    const QByteArrayView text(m_data);
    QByteArray out;
    out.reserve(kHeader.size() + text.size() + 1024);
    const QByteArrayView head = text.sliced(m_textStart).first(
        (m_fileStretches ? m_stretches.front().body : text.size()) - m_textStart);
    if (!head.startsWith(kHeader)) out += kHeader;
    out += head;
    EndLine(out);
    for (size_t s = 0; s < m_stretches.size(); ++s) {
        const Stretch &stretch = m_stretches[s];
        const Key &key = m_keys[stretch.key];
        if (stretch.body < 0) { // added since the read
            out += '\n';
            appendKey(out, stretch.key);
        } else if (!key.changed) {
            out += text.sliced(stretch.lead, stretch.end - stretch.lead);
            EndLine(out);
        } else if (int32_t(s) == key.firstStretch) { // a changed key takes in its later stretches
            out += text.sliced(stretch.lead, stretch.body - stretch.lead);
            appendKey(out, stretch.key);
        }
        if (s + 1 == m_fileStretches && stretch.end < text.size()) { // blank and comment lines at the end
            out += text.sliced(stretch.end);
            EndLine(out);
        }
    }
    return out;
}

void RegistryStore::appendKey(QByteArray &out, uint32_t key) const {
    out += '[';
    out += m_keys[key].path;
    out += "]\n";
    const auto values = m_values.find(key);
    if (values == m_values.end()) return;
    QString lines;
    for (const auto &[name, value] : values->second) {
        lines += Escaped(name);
        lines += u'=';
        lines += value.type == REG_DWORD ? QStringLiteral("dword:%1").arg(value.dword, 8, 16, QChar('0'))
                                         : Escaped(value.text);
        lines += u'\n';
    }
    out += lines.toUtf8();
}

bool RegistryStore::save() {
    if (m_state == LoadState::NotRegular) {
        qWarning("%s is not a regular file; the settings are not saved", qPrintable(m_filePath));
        m_known = false;
        return false;
    }
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    const bool saved = (m_state != LoadState::Corrupt || MoveDamagedFileAside(m_filePath)) &&
                       WriteFileAtomically(m_filePath, fileData());
    // After a failure the file is read again before the next use, so memory
    // never holds what the file does not.
    m_known = saved;
    if (!saved) return false;
    m_stamp = FileStamp::OfPath(m_filePath);
    m_state = LoadState::Loaded;
    return true;
}

// A key above stored ones is looked for only when the key itself is not
// stored, once per opening: a scan is cheap enough there.
bool RegistryStore::hasKey(const QString &path) const {
    if (findKey(path)) return true;
    const QByteArray below = (path + '\\').toUtf8();
    return std::any_of(m_keys.begin(), m_keys.end(),
                       [&](const Key &key) { return CaselessMatch(key.path, below, true); });
}

void RegistryStore::addKey(const QString &path) { keyAddedWhenMissing(path); }

uint32_t RegistryStore::keyAddedWhenMissing(const QString &path) {
    if (const std::optional<uint32_t> key = findKey(path)) return *key;
    m_addedPaths.push_back(path.toUtf8());
    const uint32_t key = keyFor(m_addedPaths.back());
    addStretch(key, -1, -1, -1);
    m_keys[key].changed = true;
    m_values.try_emplace(key);
    return key;
}

const RegValue *RegistryStore::value(const QString &key, const QString &name) {
    const std::optional<uint32_t> k = findKey(key);
    if (!k) return nullptr;
    const Values &values = valuesOf(*k);
    const auto at = std::find_if(values.begin(), values.end(), [&](const auto &entry) {
        return entry.first.compare(name, Qt::CaseInsensitive) == 0;
    });
    return at == values.end() ? nullptr : &at->second;
}

void RegistryStore::setValue(const QString &key, const QString &name, const RegValue &value) {
    const uint32_t k = keyAddedWhenMissing(key);
    SetIn(valuesOf(k), name, value);
    m_keys[k].changed = true;
}

bool RegistryStore::isValidKeyPath(QStringView path) { return IsValidKeyPathUtf8(path.toUtf8()); }

} // namespace platform
