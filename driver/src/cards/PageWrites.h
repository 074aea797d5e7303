// The spans of bytes that the functions of the contact memory cards read and
// write. The chips write a page at a time; a write call is cut at the page
// boundaries, so that its bytes land where the caller meant them, one page
// write after another. A write refused part way leaves the pages before it
// written.
#pragma once

#include "driver/src/common/Status.h"

#include <cstddef>
#include <functional>

namespace vorlix {

// A span of `length` bytes at `address` that lies within `size` bytes.
bool spanFits(int address, int length, size_t size);

// The bytes [address, address + length) cut at multiples of pageSize, each
// piece handed to `write` with its address and its offset in the span.
Status writeByPages(size_t address, size_t length, size_t pageSize,
                    const std::function<Status(size_t address, size_t offset, size_t length)> &write);

} // namespace vorlix
