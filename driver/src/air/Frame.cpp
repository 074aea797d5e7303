#include "driver/src/air/Frame.h"

#include "driver/src/air/CrcA.h"

namespace vorlix {

Frame Frame::shortFrame(uint8_t command) { return {{static_cast<uint8_t>(command & 0x7F)}, 7}; }

Frame Frame::nibble(uint8_t code) { return {{static_cast<uint8_t>(code & 0x0F)}, 4}; }

Frame Frame::standard(std::vector<uint8_t> bytes) {
    unsigned bits = static_cast<unsigned>(bytes.size() * 8);
    return {std::move(bytes), bits};
}

Frame Frame::withCrc(std::vector<uint8_t> bytes) {
    appendCrcA(bytes);
    return standard(std::move(bytes));
}

bool Frame::hasValidCrc() const { return isStandard() && endsWithValidCrcA(bytes); }

bool operator==(const Frame &a, const Frame &b) { return a.bits == b.bits && a.bytes == b.bytes; }

} // namespace vorlix
