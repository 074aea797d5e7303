// AT24Cxx serial EEPROM cards: the memory size of each card type, how the
// panel pages it, and how edited bytes are cut into write calls.
#pragma once

#include <optional>
#include <vector>

namespace at24 {

// The driver reads and writes at most this many bytes per call.
inline constexpr int kChunk = 128;
inline constexpr int kBytesPerRow = 16;

struct CardGeometry {
    int capacity = 0;    // bytes
    int visibleRows = 0; // rows of 16 bytes on one page of the view

    int readChunks() const { return capacity / kChunk; }
    int pageSize() const { return visibleRows * kBytesPerRow; }
    int pages() const { return capacity / pageSize(); }
};

// The geometry of card type code 13 (AT24C01) .. 19 (AT24C64); nothing for other codes.
std::optional<CardGeometry> GeometryOf(int cardCode);

struct WriteChunk {
    int address = 0; // on the card
    int offset = 0;  // into the edited bytes
    int length = 0;
};

// The write calls for count edited bytes starting at address first: chunks
// of up to 128 bytes counted from the first edited byte.
std::vector<WriteChunk> WriteChunks(int first, int count);

} // namespace at24
