#include "driver/src/cards/MemoryDump.h"

#include "driver/src/common/Hex.h"

#include <algorithm>
#include <iomanip>

namespace vorlix {

std::vector<uint8_t> randomSerial(size_t size, std::mt19937 &random) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<uint8_t> serial(size);
    for (uint8_t &b : serial) b = static_cast<uint8_t>(byte(random));
    return serial;
}

void showRows(std::ostream &out, const uint8_t *data, size_t size, std::string_view title) {
    if (!title.empty()) out << "  " << title << "\n";
    for (size_t row = 0; row < size; row += 16) {
        out << "  " << std::hex << std::uppercase << std::setw(4) << std::setfill('0') << row << std::dec
            << std::setfill(' ') << "  " << toHex(data + row, std::min<size_t>(16, size - row)) << "\n";
    }
}

} // namespace vorlix
