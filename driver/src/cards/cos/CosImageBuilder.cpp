#include "driver/src/cards/cos/CosImageBuilder.h"

#include <algorithm>
#include <stdexcept>

namespace vorlix {

using namespace cos;

CosImageBuilder::CosImageBuilder(size_t memorySize, int tableEntries, uint8_t protocols, uint8_t ta1,
                                 const std::vector<uint8_t> &historical)
    : m_image(memorySize, 0x00), m_tableEntries(tableEntries),
      m_nextBody(kHeaderSize + static_cast<size_t>(tableEntries) * kEntrySize) {
    if (tableEntries < 1 || static_cast<size_t>(tableEntries) > kMaxEntries || m_nextBody > memorySize ||
        memorySize > 0x10000)
        throw std::invalid_argument("card image: the file table does not fit");
    if (historical.size() > kMaxHistorical) throw std::invalid_argument("card image: too many historical bytes");
    m_image[0] = kFormat;
    m_image[1] = static_cast<uint8_t>(tableEntries);
    m_image[2] = protocols;
    m_image[3] = ta1;
    m_image[4] = static_cast<uint8_t>(historical.size());
    std::copy(historical.begin(), historical.end(), m_image.begin() + 5);
}

uint8_t *CosImageBuilder::body(int entry) {
    const uint8_t *e = m_image.data() + kHeaderSize + static_cast<size_t>(entry) * kEntrySize;
    return m_image.data() + (e[4] << 8 | e[5]);
}

int CosImageBuilder::addEntry(FileKind kind, int parent, uint16_t id, size_t size, uint8_t recordLength, uint8_t sfi,
                              uint8_t readAccess, uint8_t updateAccess) {
    if (m_nextEntry >= m_tableEntries) throw std::length_error("card image: the file table is full");
    if (m_nextBody + size > m_image.size()) throw std::length_error("card image: the memory is full");
    if ((parent < 0) != (m_nextEntry == 0)) throw std::invalid_argument("card image: the MF comes first, and once");
    if (parent >= 0 && (parent >= m_nextEntry ||
                        m_image[kHeaderSize + static_cast<size_t>(parent) * kEntrySize] != uint8_t(FileKind::Df)))
        throw std::invalid_argument("card image: a file lies in a DF");
    if (sfi > 30) throw std::invalid_argument("card image: a short EF identifier is 1..30");
    int entry = m_nextEntry++;
    uint8_t *e = m_image.data() + kHeaderSize + static_cast<size_t>(entry) * kEntrySize;
    e[0] = static_cast<uint8_t>(kind);
    e[1] = parent < 0 ? 0xFF : static_cast<uint8_t>(parent);
    e[2] = static_cast<uint8_t>(id >> 8);
    e[3] = static_cast<uint8_t>(id);
    e[4] = static_cast<uint8_t>(m_nextBody >> 8);
    e[5] = static_cast<uint8_t>(m_nextBody);
    e[6] = static_cast<uint8_t>(size >> 8);
    e[7] = static_cast<uint8_t>(size);
    e[8] = recordLength;
    e[9] = sfi;
    e[10] = readAccess;
    e[11] = updateAccess;
    m_nextBody += size;
    return entry;
}

int CosImageBuilder::addMf(const std::vector<uint8_t> &name) {
    if (name.size() > kMaxDfName) throw std::invalid_argument("card image: a DF name has at most 16 bytes");
    int entry = addEntry(FileKind::Df, -1, kMfId, name.size(), static_cast<uint8_t>(name.size()), 0, kAlways, kNever);
    std::copy(name.begin(), name.end(), body(entry));
    return entry;
}

int CosImageBuilder::addDf(int parent, uint16_t id, const std::vector<uint8_t> &name) {
    if (name.size() > kMaxDfName) throw std::invalid_argument("card image: a DF name has at most 16 bytes");
    int entry = addEntry(FileKind::Df, parent, id, name.size(), static_cast<uint8_t>(name.size()), 0, kAlways, kNever);
    std::copy(name.begin(), name.end(), body(entry));
    return entry;
}

int CosImageBuilder::addTransparentEf(int df, uint16_t id, size_t size, uint8_t readAccess, uint8_t updateAccess,
                                      uint8_t sfi, const std::vector<uint8_t> &contents) {
    if (contents.size() > size) throw std::invalid_argument("card image: contents larger than the file");
    int entry = addEntry(FileKind::Transparent, df, id, size, 0, sfi, readAccess, updateAccess);
    std::copy(contents.begin(), contents.end(), body(entry));
    return entry;
}

int CosImageBuilder::addRecordEf(int df, uint16_t id, uint8_t recordLength, uint8_t records, uint8_t readAccess,
                                 uint8_t updateAccess, uint8_t sfi) {
    if (recordLength == 0) throw std::invalid_argument("card image: a record has at least one byte");
    return addEntry(FileKind::LinearFixed, df, id, size_t{recordLength} * records, recordLength, sfi, readAccess,
                    updateAccess);
}

int CosImageBuilder::addKeyFile(int df, uint16_t id, const std::vector<CosKeySpec> &keys, size_t capacity) {
    if (keys.size() > capacity || capacity > 255) throw std::invalid_argument("card image: more keys than records");
    for (const CosKeySpec &key : keys) {
        bool pin = key.use == KeyUse::Pin;
        size_t n = key.value.size();
        if (key.number > 0x1F || (pin ? n == 0 || n > kMaxKeyValue : n != 8 && n != 16))
            throw std::invalid_argument("card image: a key is 8 or 16 bytes, a PIN 1..16, numbered 0..31");
    }
    int entry = addEntry(FileKind::KeyFile, df, id, capacity * kKeyRecordSize, kKeyRecordSize, 0, kNever, kNever);
    uint8_t *record = body(entry);
    for (const CosKeySpec &key : keys) {
        record[0] = key.number;
        record[1] = static_cast<uint8_t>(key.use);
        record[2] = key.triesAllowed;
        record[3] = key.triesAllowed;
        record[4] = static_cast<uint8_t>(key.value.size());
        std::copy(key.value.begin(), key.value.end(), record + 8);
        record += kKeyRecordSize;
    }
    return entry;
}

} // namespace vorlix
