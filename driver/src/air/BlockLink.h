// The reader's side of the ISO/IEC 14443-4 block protocol with the one card
// it has activated (RATS for type A, ATTRIB for type B): a command goes out
// in I-blocks no larger than the card's frame size, chained when needed, the
// card's R(ACK) moving the chain on; the answer comes back in I-blocks, each
// chained one acknowledged with R(ACK). The block number starts at 0 and
// toggles with every I-block or R(ACK) that carries the reader's number.
// The reader sends no CID (it gives the card CID 0) and no NAD. Anything the
// card sends out of turn ends the link, as does S(DESELECT).
#pragma once

#include "driver/src/common/Status.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace vorlix {

class BlockLink {
public:
    // One block (without CRC) to the card and the card's block back, with the
    // front end's status (no answer, collision, bad CRC).
    using Transmit = std::function<Status(const std::vector<uint8_t> &block, std::vector<uint8_t> &answer)>;

    void open(size_t cardFrameSize);
    void close() { m_open = false; }
    bool isOpen() const { return m_open; }

    Status exchange(const std::vector<uint8_t> &command, std::vector<uint8_t> &answer, const Transmit &transmit);
    Status deselect(const Transmit &transmit);

private:
    // Sends a block and takes the answer, giving the card more time when it
    // asks for it; the link ends on failure.
    Status send(std::vector<uint8_t> block, std::vector<uint8_t> &answer, const Transmit &transmit);
    Status sendCommand(const std::vector<uint8_t> &command, std::vector<uint8_t> &first, const Transmit &transmit);
    Status takeAnswer(std::vector<uint8_t> block, std::vector<uint8_t> &answer, const Transmit &transmit);
    Status outOfTurn();

    bool m_open = false;
    size_t m_cardFrameSize = 32;
    int m_blockNumber = 0;
};

} // namespace vorlix
