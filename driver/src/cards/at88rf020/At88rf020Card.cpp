#include "driver/src/cards/at88rf020/At88rf020Card.h"

#include <algorithm>

namespace vorlix {

namespace {

// Protocol information: 106 kbit/s both ways, frames of up to 16 bytes, not
// ISO/IEC 14443-4 (the chip has its own commands), the shortest waiting time.
constexpr uint8_t kProtocolInfo[] = {0x00, 0x00, 0x00};
constexpr uint16_t kCounterEnd = 0xFFFF;

} // namespace

std::vector<uint8_t> At88rf020Card::answerToRequest() const {
    std::vector<uint8_t> atqb{kAtqbCode};
    std::array<uint8_t, 4> id = pupi();
    atqb.insert(atqb.end(), id.begin(), id.end());
    const uint8_t *application = page(kApplicationPage);
    atqb.insert(atqb.end(), application, application + 4);
    atqb.insert(atqb.end(), std::begin(kProtocolInfo), std::end(kProtocolInfo));
    return atqb;
}

bool At88rf020Card::isLocked(int index) const {
    return (page(kIdPage)[kLockOffset + index / 8] >> (index % 8)) & 1;
}

Status At88rf020Card::checkPassword(const uint8_t password8[8]) {
    if (!isActive()) return Status::NoCard;
    m_open = std::equal(password8, password8 + kPageSize, page(kPasswordPage));
    return m_open ? Status::Ok : Status::AuthFailed;
}

Status At88rf020Card::readPage(int index, uint8_t out8[8]) {
    if (!isActive()) return Status::NoCard;
    if (index < 0 || index >= kPages || index == kPasswordPage) return Status::Refused;
    if (index > kCountPage && !m_open) return Status::Refused;
    std::copy_n(page(index), kPageSize, out8);
    return Status::Ok;
}

Status At88rf020Card::writePage(int index, const uint8_t data8[8]) {
    if (!isActive()) return Status::NoCard;
    // Page 0 changes by LOCK only, page 2 by COUNT only.
    if (!m_open || index < 0 || index >= kPages || index == kIdPage || index == kCountPage || isLocked(index))
        return Status::Refused;
    std::copy_n(data8, kPageSize, page(index));
    return Status::Ok;
}

Status At88rf020Card::lock(const uint8_t lock4[4]) {
    if (!isActive()) return Status::NoCard;
    if (!m_open) return Status::Refused;
    uint8_t *bits = page(kIdPage) + kLockOffset;
    for (int i = 0; i < kLockSize; ++i) bits[i] |= lock4[i];
    return Status::Ok;
}

Status At88rf020Card::count(const uint8_t signature6[6]) {
    if (!isActive()) return Status::NoCard;
    uint8_t *counting = page(kCountPage);
    uint16_t counter = static_cast<uint16_t>(counting[kCounterOffset] | counting[kCounterOffset + 1] << 8);
    if (!m_open || isLocked(kCountPage) || counter == kCounterEnd) return Status::Refused;
    ++counter;
    std::copy_n(signature6, kSignatureSize, counting);
    counting[kCounterOffset] = static_cast<uint8_t>(counter & 0xFF);
    counting[kCounterOffset + 1] = static_cast<uint8_t>(counter >> 8);
    return Status::Ok;
}

} // namespace vorlix
