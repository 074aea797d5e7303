// The card's side of the ISO/IEC 14443-4 block protocol, shared by the type
// A and type B smart cards: started by RATS or ATTRIB with the reader's frame
// size and the CID given to the card, it gathers chained I-blocks into one
// command, hands it to the card's application, and sends the answer back in
// I-blocks no larger than the reader takes, chained when needed. The block
// number starts at 1 and toggles on every I-block received and on every
// R(ACK) that moves a chain on; an R-block carrying the card's own number
// asks for the last block again. S(DESELECT) is answered and ends the
// protocol. Blocks for another CID, with a NAD (not supported) or of no
// known kind are ignored, as the protocol wants of a card.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vorlix {

class PiccBlockProtocol {
public:
    // One command (the gathered information fields) in, its answer out.
    using Application = std::function<std::vector<uint8_t>(const std::vector<uint8_t> &command)>;

    struct Reply {
        std::optional<std::vector<uint8_t>> block; // nothing: the card keeps silent
        bool deselected = false;                   // the card leaves the protocol (to halt)
    };

    void start(size_t readerFrameSize, uint8_t cid);
    void stop();
    bool isStarted() const { return m_started; }

    // One block from the reader, without its CRC.
    Reply receive(const std::vector<uint8_t> &block, const Application &application);

private:
    std::optional<std::vector<uint8_t>> onIBlock(uint8_t pcb, const std::vector<uint8_t> &inf,
                                                 const Application &application);
    std::optional<std::vector<uint8_t>> onRBlock(uint8_t pcb);
    // The next part of the answer waiting to be sent, as an I-block.
    std::vector<uint8_t> nextAnswerBlock();
    std::vector<uint8_t> sent(std::vector<uint8_t> block);
    uint8_t withCid(uint8_t pcb) const { return m_cidInBlocks ? static_cast<uint8_t>(pcb | 0x08) : pcb; }
    std::vector<uint8_t> prologue(uint8_t pcb) const;

    bool m_started = false;
    size_t m_readerFrameSize = 16;
    uint8_t m_cid = 0;
    bool m_cidInBlocks = false; // the reader's last block named the CID, so the answer does
    int m_blockNumber = 1;
    std::vector<uint8_t> m_command; // chained parts gathered so far
    std::vector<uint8_t> m_answer;  // what is still to be sent of the answer
    std::vector<uint8_t> m_last;    // the last block sent, for a repeat
};

} // namespace vorlix
