#include "driver/src/cards/shortrange/Srix4kCard.h"

#include <algorithm>

namespace vorlix {

const uint8_t *Srix4kCard::block(int index) const {
    if (index == kSystemBlock) return record().memory.data() + kBlocks * kBlockSize;
    return index >= 0 && index < kBlocks ? record().memory.data() + index * kBlockSize : nullptr;
}

bool Srix4kCard::isLocked(int index) const {
    if (index < kFirstLockable || index > kLastLockable) return false;
    int bit = index <= kFirstLockable + 1 ? 0 : index - (kFirstLockable + 1);
    return !((lockRegister() >> bit) & 1);
}

void Srix4kCard::writeBlock(int index, const uint8_t *data) {
    uint8_t *target = writable(index);
    if (index == kSystemBlock) {
        target[3] &= data[3];
    } else if (index < kOtpBlocks) {
        for (int i = 0; i < kBlockSize; ++i) target[i] = m_reload ? data[i] : static_cast<uint8_t>(target[i] & data[i]);
    } else if (index == kCounter5 || index == kCounter6) {
        writeCounter(index, data);
    } else if (!isLocked(index)) {
        std::copy_n(data, kBlockSize, target);
    }
}

void Srix4kCard::writeCounter(int index, const uint8_t *data) {
    uint8_t *target = writable(index);
    uint32_t old = value(target), next = value(data);
    if (next >= old) return; // counts down only
    if (index == kCounter6 && ((old ^ next) & kReloadBits)) m_reload = true;
    std::copy_n(data, kBlockSize, target);
}

std::optional<Frame> Srix4kCard::selectedCommand(const Frame &frame) {
    const std::vector<uint8_t> &b = frame.bytes;
    if (b.size() == 1 && b[0] == kGetUid) return Frame::standard(std::vector<uint8_t>(record().uid.rbegin(), record().uid.rend()));
    if (b.size() == 1 && b[0] == kResetToInventory) backToInventory();
    return std::nullopt;
}

} // namespace vorlix
