// The blocks of the ISO/IEC 14443-4 half-duplex protocol, as both sides
// build and tell them apart: the protocol control byte (PCB) first, then the
// CID when its bit says so, the NAD, and the information field. I-blocks
// carry the application's bytes (chained when the chaining bit is set),
// R-blocks acknowledge (ACK) or ask again (NAK), S-blocks deselect the card
// or ask for more waiting time. I- and R-blocks carry a block number that
// each side toggles as the exchange proceeds.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorlix::block {

inline constexpr uint8_t kIBlock = 0x02;       // 000x xx1n
inline constexpr uint8_t kRAck = 0xA2;         // 1010 x01n
inline constexpr uint8_t kRNak = 0xB2;         // 1011 x01n
inline constexpr uint8_t kSDeselect = 0xC2;    // 1100 x010
inline constexpr uint8_t kSWaitingTime = 0xF2; // 1111 x010
inline constexpr uint8_t kChaining = 0x10;
inline constexpr uint8_t kCidFollows = 0x08;
inline constexpr uint8_t kNadFollows = 0x04;
inline constexpr uint8_t kBlockNumber = 0x01;
inline constexpr uint8_t kNak = 0x10;
inline constexpr size_t kCrcSize = 2; // CRC_A or CRC_B ends every frame

inline bool isIBlock(uint8_t pcb) { return (pcb & 0xE2) == kIBlock; }
inline bool isRBlock(uint8_t pcb) { return (pcb & 0xE6) == kRAck; }
inline bool isSBlock(uint8_t pcb) { return (pcb & 0xC7) == kSDeselect; }
inline bool isDeselect(uint8_t pcb) { return isSBlock(pcb) && (pcb & 0x30) == 0x00; }
inline bool isWaitingTime(uint8_t pcb) { return isSBlock(pcb) && (pcb & 0x30) == 0x30; }
inline int blockNumber(uint8_t pcb) { return pcb & kBlockNumber; }

// The frame size a size code stands for (FSCI in the ATS or the ATQB, FSDI
// in RATS or ATTRIB); codes above 8 are reserved and taken as 256.
inline size_t frameSize(unsigned code) {
    constexpr size_t sizes[] = {16, 24, 32, 40, 48, 64, 96, 128, 256};
    return code < 9 ? sizes[code] : 256;
}

} // namespace vorlix::block
