#include "driver/src/cards/iso15693/Iso15693Label.h"

#include "driver/src/cards/iso15693/LabelFamily.h"

#include <algorithm>

namespace vorlix {

namespace {

constexpr uint8_t kOk = 0x00, kError = 0x01; // the answer's flags

std::vector<uint8_t> error(uint8_t code) { return {kError, code}; }

} // namespace

Iso15693Label::Iso15693Label(CardRecord &record) : VicinityLabel(record), m_geometry(labelGeometry(record.type)) {}

void Iso15693Label::powerOn() {
    if (m_on) return;
    m_on = true;
    m_quiet = false;
}

void Iso15693Label::powerOff() { m_on = false; }

bool Iso15693Label::blockLocked(size_t block) const {
    if (block < m_geometry.readOnlyBlocks) return true;
    return (system()[LabelGeometry::kLockBits + block / 8] >> (block % 8)) & 1;
}

std::vector<uint8_t> Iso15693Label::airUid() const { return {record().uid.rbegin(), record().uid.rend()}; }

std::optional<Frame> Iso15693Label::receive(const Frame &frame) {
    const std::vector<uint8_t> &b = frame.bytes;
    if (!m_on || b.size() < 2) return std::nullopt;
    uint8_t flags = b[0], command = b[1];
    if (flags & kFlagInventory) return command == kInventory ? onInventory(b) : std::nullopt;
    size_t at = 2;
    if (flags & kFlagAddress) {
        std::vector<uint8_t> uid = airUid();
        if (b.size() < at + kUidSize || !std::equal(uid.begin(), uid.end(), b.begin() + at)) return std::nullopt;
        at += kUidSize;
    } else if (m_quiet || (flags & kFlagSelect)) {
        return std::nullopt; // a quiet label hears addressed requests only; this one is never selected
    }
    std::optional<Answer> answer = onCommand(flags, command, b.data() + at, b.size() - at);
    if (!answer) return std::nullopt;
    return Frame::standard(std::move(*answer));
}

std::optional<Frame> Iso15693Label::onInventory(const std::vector<uint8_t> &b) {
    if (m_quiet) return std::nullopt;
    size_t at = 2;
    if (b[0] & kFlagInventoryAfi) {
        if (b.size() < at + 1 || !afiMatches(b[at])) return std::nullopt;
        ++at;
    }
    if (b.size() < at + 1) return std::nullopt;
    unsigned maskBits = b[at++];
    if (maskBits > kUidSize * 8 || b.size() < at + (maskBits + 7) / 8) return std::nullopt;
    std::vector<uint8_t> uid = airUid();
    for (unsigned i = 0; i < maskBits; ++i)
        if (((uid[i / 8] >> (i % 8)) & 1) != ((b[at + i / 8] >> (i % 8)) & 1)) return std::nullopt;
    std::vector<uint8_t> answer{kOk, dsfid()};
    answer.insert(answer.end(), uid.begin(), uid.end());
    return Frame::standard(std::move(answer));
}

// AFI 0 in the request calls every label; a zero nibble calls every family
// or sub-family.
bool Iso15693Label::afiMatches(uint8_t requested) const {
    if (requested == 0) return true;
    uint8_t mine = afi();
    bool family = (requested >> 4) == 0 || (requested >> 4) == (mine >> 4);
    bool subFamily = (requested & 0x0F) == 0 || (requested & 0x0F) == (mine & 0x0F);
    return family && subFamily;
}

std::optional<Iso15693Label::Answer> Iso15693Label::onCommand(uint8_t flags, uint8_t command, const uint8_t *p,
                                                            size_t size) {
    auto needs = [&](size_t n) { return size == n; };
    switch (command) {
    case kStayQuiet:
        if (flags & kFlagAddress) m_quiet = true;
        return std::nullopt; // never answered
    case kReadSingle: return needs(1) ? readBlocks(flags & kFlagOption, p[0], 1) : error(kNotRecognised);
    case kReadMultiple:
        return needs(2) ? readBlocks(flags & kFlagOption, p[0], size_t(p[1]) + 1) : error(kNotRecognised);
    case kWriteSingle: return size >= 1 ? writeBlock(p[0], p + 1, size - 1) : error(kNotRecognised);
    case kLockBlock: return needs(1) ? lockBlock(p[0]) : error(kNotRecognised);
    case kWriteAfi:
        return needs(1) ? writeSystemByte(LabelGeometry::kAfi, LabelGeometry::kAfiLocked, p[0]) : error(kNotRecognised);
    case kLockAfi: return needs(0) ? lockSystemByte(LabelGeometry::kAfiLocked) : error(kNotRecognised);
    case kWriteDsfid:
        return needs(1) ? writeSystemByte(LabelGeometry::kDsfid, LabelGeometry::kDsfidLocked, p[0])
                        : error(kNotRecognised);
    case kLockDsfid: return needs(0) ? lockSystemByte(LabelGeometry::kDsfidLocked) : error(kNotRecognised);
    case kSystemInformation: return needs(0) ? systemInformation() : error(kNotRecognised);
    case kBlockSecurity: return needs(2) ? blockSecurity(p[0], size_t(p[1]) + 1) : error(kNotRecognised);
    default: return error(kNotSupported);
    }
}

Iso15693Label::Answer Iso15693Label::readBlocks(bool withSecurity, size_t first, size_t count) {
    if (first + count > m_geometry.blocks) return error(kBlockMissing);
    Answer answer{kOk};
    for (size_t block = first; block < first + count; ++block) {
        if (withSecurity) answer.push_back(blockLocked(block) ? 1 : 0);
        const uint8_t *data = memory() + block * m_geometry.blockSize;
        answer.insert(answer.end(), data, data + m_geometry.blockSize);
    }
    return answer;
}

Iso15693Label::Answer Iso15693Label::writeBlock(size_t block, const uint8_t *data, size_t size) {
    if (size != m_geometry.blockSize) return error(kNotRecognised);
    if (block >= m_geometry.blocks) return error(kBlockMissing);
    if (blockLocked(block)) return error(kLockedContent);
    std::copy(data, data + size, memory() + block * m_geometry.blockSize);
    return {kOk};
}

Iso15693Label::Answer Iso15693Label::lockBlock(size_t block) {
    if (block >= m_geometry.blocks) return error(kBlockMissing);
    if (blockLocked(block)) return error(kAlreadyLocked);
    system()[LabelGeometry::kLockBits + block / 8] |= static_cast<uint8_t>(1 << (block % 8));
    return {kOk};
}

Iso15693Label::Answer Iso15693Label::writeSystemByte(size_t offset, uint8_t lockFlag, uint8_t value) {
    if (system()[LabelGeometry::kLockFlags] & lockFlag) return error(kLockedContent);
    system()[offset] = value;
    return {kOk};
}

Iso15693Label::Answer Iso15693Label::lockSystemByte(uint8_t lockFlag) {
    if (system()[LabelGeometry::kLockFlags] & lockFlag) return error(kAlreadyLocked);
    system()[LabelGeometry::kLockFlags] |= lockFlag;
    return {kOk};
}

Iso15693Label::Answer Iso15693Label::systemInformation() const {
    Answer answer{kOk, kInfoFlags};
    std::vector<uint8_t> uid = airUid();
    answer.insert(answer.end(), uid.begin(), uid.end());
    answer.insert(answer.end(), {dsfid(), afi(), static_cast<uint8_t>(m_geometry.blocks - 1),
                                 static_cast<uint8_t>(m_geometry.blockSize - 1), m_geometry.icReference});
    return answer;
}

Iso15693Label::Answer Iso15693Label::blockSecurity(size_t first, size_t count) const {
    if (first + count > m_geometry.blocks) return error(kBlockMissing);
    Answer answer{kOk};
    for (size_t block = first; block < first + count; ++block) answer.push_back(blockLocked(block) ? 1 : 0);
    return answer;
}

} // namespace vorlix
