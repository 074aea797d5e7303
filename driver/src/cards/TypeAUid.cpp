#include "driver/src/cards/TypeAUid.h"

#include "driver/src/cards/Iso14443aPicc.h"

namespace vorlix {

uint8_t bcc(const uint8_t *bytes, size_t size) {
    uint8_t x = 0;
    for (size_t i = 0; i < size; ++i) x ^= bytes[i];
    return x;
}

std::vector<uint8_t> randomTypeAUid(size_t size, std::optional<uint8_t> manufacturer, std::mt19937 &random) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<uint8_t> uid(size);
    do {
        for (uint8_t &b : uid) b = static_cast<uint8_t>(byte(random));
        if (manufacturer && size > 4) uid[0] = *manufacturer;
    } while (size >= 4 && uid[size - 4] == Iso14443aPicc::kCascadeTag);
    return uid;
}

} // namespace vorlix
