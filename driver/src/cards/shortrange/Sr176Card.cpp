#include "driver/src/cards/shortrange/Sr176Card.h"

#include <algorithm>

namespace vorlix {

const uint8_t *Sr176Card::block(int index) const {
    return index < kBlocks ? record().memory.data() + index * kBlockSize : nullptr;
}

void Sr176Card::writeBlock(int index, const uint8_t *data) {
    if (isProtected(index)) return;
    uint8_t *target = memory() + index * kBlockSize;
    if (index == kLockBlock)
        target[1] |= data[1]; // the chip ID stays; lock bits are only set
    else
        std::copy_n(data, kBlockSize, target);
}

} // namespace vorlix
