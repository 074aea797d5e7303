#include "driver/src/cards/cos/CosLayout.h"

#include <algorithm>

namespace vorlix {

using namespace cos;

namespace {

bool knownKind(uint8_t kind) {
    switch (static_cast<FileKind>(kind)) {
    case FileKind::Df:
    case FileKind::Transparent:
    case FileKind::LinearFixed:
    case FileKind::KeyFile:
        return true;
    default:
        return false;
    }
}

bool hasRecords(FileKind kind) { return kind == FileKind::LinearFixed || kind == FileKind::KeyFile; }

} // namespace

bool CosLayout::recognised() const {
    return m_memory.size() >= kHeaderSize && m_memory[0] == kFormat && m_memory[4] <= kMaxHistorical && mf();
}

uint8_t CosLayout::protocols() const { return m_memory.size() >= kHeaderSize ? m_memory[2] : 0; }

uint8_t CosLayout::ta1() const { return m_memory.size() >= kHeaderSize ? m_memory[3] : 0x11; }

std::vector<uint8_t> CosLayout::historicalBytes() const {
    if (m_memory.size() < kHeaderSize) return {};
    size_t count = std::min<size_t>(m_memory[4], kMaxHistorical);
    return {m_memory.begin() + 5, m_memory.begin() + 5 + static_cast<std::ptrdiff_t>(count)};
}

int CosLayout::entries() const {
    if (m_memory.size() < kHeaderSize) return 0;
    size_t room = (m_memory.size() - kHeaderSize) / kEntrySize;
    return static_cast<int>(std::min({static_cast<size_t>(m_memory[1]), kMaxEntries, room}));
}

const uint8_t *CosLayout::entryBytes(int entry) const {
    return m_memory.data() + kHeaderSize + static_cast<size_t>(entry) * kEntrySize;
}

std::optional<CosFile> CosLayout::file(int entry) const {
    if (entry < 0 || entry >= entries()) return std::nullopt;
    const uint8_t *e = entryBytes(entry);
    if (!knownKind(e[0])) return std::nullopt;
    CosFile f;
    f.entry = entry;
    f.kind = static_cast<FileKind>(e[0]);
    f.parent = e[1] == 0xFF ? -1 : e[1];
    f.id = static_cast<uint16_t>(e[2] << 8 | e[3]);
    f.body = static_cast<size_t>(e[4] << 8 | e[5]);
    f.size = static_cast<size_t>(e[6] << 8 | e[7]);
    f.recordLength = e[8];
    f.sfi = e[9];
    f.readAccess = e[10];
    f.updateAccess = e[11];
    // The MF is entry 0 and only it; every other file lies in an earlier DF,
    // so the tree has no loops.
    if ((entry == 0) != (f.parent < 0) || (entry == 0 && !f.isDf())) return std::nullopt;
    if (f.parent >= entry) return std::nullopt;
    if (f.parent >= 0 && (static_cast<FileKind>(entryBytes(f.parent)[0]) != FileKind::Df)) return std::nullopt;
    if (f.body < kHeaderSize || f.body + f.size > m_memory.size()) return std::nullopt;
    if (f.isDf() && (f.recordLength > kMaxDfName || f.recordLength > f.size)) return std::nullopt;
    if (hasRecords(f.kind) && (f.recordLength == 0 || f.size % f.recordLength != 0)) return std::nullopt;
    if (f.kind == FileKind::KeyFile && f.recordLength != kKeyRecordSize) return std::nullopt;
    return f;
}

std::vector<CosFile> CosLayout::children(int df) const {
    std::vector<CosFile> found;
    if (!file(df)) return found;
    for (int entry = df + 1; entry < entries(); ++entry)
        if (std::optional<CosFile> f = file(entry); f && f->parent == df) found.push_back(*f);
    return found;
}

std::optional<CosFile> CosLayout::childWithId(int df, uint16_t id) const {
    for (const CosFile &f : children(df))
        if (f.id == id) return f;
    return std::nullopt;
}

std::optional<CosFile> CosLayout::childWithSfi(int df, uint8_t sfi) const {
    for (const CosFile &f : children(df))
        if (!f.isDf() && f.sfi != 0 && f.sfi == sfi) return f;
    return std::nullopt;
}

std::optional<CosFile> CosLayout::dfNamed(const std::vector<uint8_t> &name) const {
    for (int entry = 0; entry < entries(); ++entry) {
        std::optional<CosFile> f = file(entry);
        if (!f || !f->isDf() || !isWithin(entry, 0)) continue;
        std::vector<uint8_t> own = dfName(*f);
        if (!name.empty() && name.size() <= own.size() && std::equal(name.begin(), name.end(), own.begin())) return f;
    }
    return std::nullopt;
}

std::vector<uint8_t> CosLayout::dfName(const CosFile &df) const {
    auto start = m_memory.begin() + static_cast<std::ptrdiff_t>(df.body);
    return {start, start + df.recordLength};
}

bool CosLayout::isWithin(int df, int ancestor) const {
    for (int at = df; at >= 0;) {
        std::optional<CosFile> f = file(at);
        if (!f) return false;
        if (at == ancestor) return true;
        at = f->parent;
    }
    return false;
}

std::vector<CosKey> CosLayout::keysIn(const CosFile &keyFile) const {
    std::vector<CosKey> keys;
    if (keyFile.kind != FileKind::KeyFile) return keys;
    for (size_t r = 0; r < keyFile.records(); ++r) {
        const uint8_t *k = m_memory.data() + keyFile.body + r * kKeyRecordSize;
        auto use = static_cast<KeyUse>(k[1]);
        if (use != KeyUse::External && use != KeyUse::Internal && use != KeyUse::Pin) continue;
        size_t length = k[4];
        bool keyLength = length == 8 || length == 16;
        if (use == KeyUse::Pin ? length == 0 || length > kMaxKeyValue : !keyLength) continue;
        keys.push_back({keyFile.body + r * kKeyRecordSize, keyFile.parent, static_cast<uint8_t>(k[0] & 0x1F), use,
                        k[2], k[3], std::vector<uint8_t>(k + 8, k + 8 + length)});
    }
    return keys;
}

std::vector<CosKey> CosLayout::keysOf(int df) const {
    std::vector<CosKey> keys;
    for (const CosFile &f : children(df)) {
        std::vector<CosKey> more = keysIn(f);
        keys.insert(keys.end(), more.begin(), more.end());
    }
    return keys;
}

std::optional<CosKey> CosLayout::findKey(int df, KeyUse use, uint8_t number) const {
    for (int at = df; at >= 0;) {
        std::optional<CosFile> f = file(at);
        if (!f) return std::nullopt;
        for (const CosKey &key : keysOf(at))
            if (key.use == use && key.number == number) return key;
        at = f->parent;
    }
    return std::nullopt;
}

} // namespace vorlix
