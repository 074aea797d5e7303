#include "driver/src/cards/ultralight/UltraLightCard.h"

#include <cstring>

namespace vorlix {

namespace {

constexpr uint8_t kRead = 0x30;
constexpr uint8_t kWrite = 0xA2;
constexpr uint8_t kAck = 0xA;
constexpr uint8_t kNakInvalidArgument = 0x0;
constexpr uint8_t kNakCrcError = 0x1;
constexpr int kLockPage = 2, kOtpPage = 3;

// Lock byte 0: L7 L6 L5 L4 L-OTP BL15-10 BL9-4 BL-OTP; lock byte 1: L15..L8.
constexpr uint8_t kBlockLockOtp = 0x01, kBlockLock9to4 = 0x02, kBlockLock15to10 = 0x04;

} // namespace

UltraLightCard::UltraLightCard(CardRecord &record) : Iso14443aPicc(record) {}

void UltraLightCard::onActivated() { std::memcpy(m_locks.data(), page(kLockPage) + 2, 2); }

bool UltraLightCard::pageLocked(int index) const {
    if (index == kOtpPage) return m_locks[0] & 0x08;
    if (index < 8) return m_locks[0] & (1 << index);
    return m_locks[1] & (1 << (index - 8));
}

void UltraLightCard::orLockBytes(const uint8_t requested[2]) {
    // Bits the block-locking bits froze stay as they are.
    uint8_t frozen0 = 0, frozen1 = 0;
    if (m_locks[0] & kBlockLockOtp) frozen0 |= 0x08;
    if (m_locks[0] & kBlockLock9to4) {
        frozen0 |= 0xF0;
        frozen1 |= 0x03;
    }
    if (m_locks[0] & kBlockLock15to10) frozen1 |= 0xFC;
    uint8_t *locks = page(kLockPage) + 2;
    locks[0] |= static_cast<uint8_t>(requested[0] & ~frozen0);
    locks[1] |= static_cast<uint8_t>(requested[1] & ~frozen1);
}

Status UltraLightCard::readBlock(int first, uint8_t out16[16]) {
    if (first < 0 || first >= kPages) return refuse(Status::Refused);
    for (int i = 0; i < 4; ++i) std::memcpy(out16 + 4 * i, page((first + i) % kPages), 4);
    return Status::Ok;
}

Status UltraLightCard::writePage(int index, const uint8_t data4[4]) {
    if (index < kLockPage || index >= kPages) return refuse(Status::Refused);
    if (index == kLockPage) {
        orLockBytes(data4 + 2); // bytes 0 and 1 of page 2 are not written
        return Status::Ok;
    }
    if (pageLocked(index)) return refuse(Status::Refused);
    if (index == kOtpPage) {
        for (int i = 0; i < 4; ++i) page(index)[i] |= data4[i];
    } else {
        std::memcpy(page(index), data4, 4);
    }
    return Status::Ok;
}

std::optional<Frame> UltraLightCard::activeFrame(const Frame &frame) {
    if (!frame.hasValidCrc()) {
        fallBack();
        return Frame::nibble(kNakCrcError);
    }
    const std::vector<uint8_t> &b = frame.bytes;
    if (b[0] == kRead && b.size() == 4) {
        std::vector<uint8_t> data(16);
        if (readBlock(b[1], data.data()) != Status::Ok) return Frame::nibble(kNakInvalidArgument);
        return Frame::withCrc(std::move(data));
    }
    if (b[0] == kWrite && b.size() == 8)
        return Frame::nibble(writePage(b[1], &b[2]) == Status::Ok ? kAck : kNakInvalidArgument);
    fallBack();
    return std::nullopt;
}

} // namespace vorlix
