// Where an ISO/IEC 15693 label keeps what it has: the user blocks, block
// after block, then the label's system data, which the chip holds in memory
// the block commands do not reach: the DSFID, the AFI, which of the two are
// locked, and one lock bit per block (bit b % 8 of byte b / 8). The system
// data fills whole units of the block size, so that the bench file shows the
// card as blocks of one size.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorlix {

struct LabelGeometry {
    static constexpr size_t kDsfid = 0, kAfi = 1, kLockFlags = 2, kLockBits = 4; // offsets in the system data
    static constexpr uint8_t kAfiLocked = 0x01, kDsfidLocked = 0x02;

    size_t blocks;
    size_t blockSize;
    size_t readOnlyBlocks; // blocks 0 .. readOnlyBlocks - 1 the factory wrote and locked
    uint8_t icReference;   // the chip's answer in the system information

    constexpr size_t systemOffset() const { return blocks * blockSize; }
    constexpr size_t systemSize() const { return kLockBits + (blocks + 7) / 8; }
    constexpr size_t systemUnits() const { return (systemSize() + blockSize - 1) / blockSize; }
    constexpr size_t units() const { return blocks + systemUnits(); }
};

} // namespace vorlix
