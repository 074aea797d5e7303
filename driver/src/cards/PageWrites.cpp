#include "driver/src/cards/PageWrites.h"

#include <algorithm>

namespace vorlix {

bool spanFits(int address, int length, size_t size) {
    return address >= 0 && length > 0 && static_cast<size_t>(address) < size &&
           static_cast<size_t>(length) <= size - static_cast<size_t>(address);
}

Status writeByPages(size_t address, size_t length, size_t pageSize,
                    const std::function<Status(size_t, size_t, size_t)> &write) {
    for (size_t offset = 0; offset < length;) {
        const size_t at = address + offset;
        const size_t chunk = std::min(length - offset, pageSize - at % pageSize);
        if (Status s = write(at, offset, chunk); s != Status::Ok) return s;
        offset += chunk;
    }
    return Status::Ok;
}

} // namespace vorlix
