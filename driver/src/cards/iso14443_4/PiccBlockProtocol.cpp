#include "driver/src/cards/iso14443_4/PiccBlockProtocol.h"

#include "driver/src/air/BlockFormat.h"

#include <algorithm>

namespace vorlix {

void PiccBlockProtocol::start(size_t readerFrameSize, uint8_t cid) {
    m_started = true;
    m_readerFrameSize = readerFrameSize;
    m_cid = cid;
    m_cidInBlocks = false;
    m_blockNumber = 1;
    m_command.clear();
    m_answer.clear();
    m_last.clear();
}

void PiccBlockProtocol::stop() {
    m_started = false;
    m_command.clear();
    m_answer.clear();
    m_last.clear();
}

PiccBlockProtocol::Reply PiccBlockProtocol::receive(const std::vector<uint8_t> &block,
                                                    const Application &application) {
    if (!m_started || block.empty()) return {};
    uint8_t pcb = block[0];
    size_t at = 1;
    bool cidFollows = (pcb & block::kCidFollows) != 0;
    if (cidFollows) {
        // The two high bits of the CID byte carry the power level indication.
        if (block.size() < 2 || (block[1] & 0x0F) != m_cid) return {};
        ++at;
    } else if (m_cid != 0) {
        return {}; // a card with a CID other than 0 answers only blocks naming it
    }
    m_cidInBlocks = cidFollows;
    if (block::isIBlock(pcb)) {
        if (pcb & block::kNadFollows) return {};
        return {onIBlock(pcb, std::vector<uint8_t>(block.begin() + static_cast<std::ptrdiff_t>(at), block.end()),
                         application)};
    }
    if (block::isRBlock(pcb) && block.size() == at) return {onRBlock(pcb)};
    if (block::isDeselect(pcb) && block.size() == at) {
        std::vector<uint8_t> answer = prologue(block::kSDeselect);
        stop();
        return {answer, true};
    }
    return {}; // S(WTX) answers a request the card never makes; anything else is no block
}

std::optional<std::vector<uint8_t>> PiccBlockProtocol::onIBlock(uint8_t pcb, const std::vector<uint8_t> &inf,
                                                                const Application &application) {
    m_blockNumber ^= 1;
    m_answer.clear(); // a new command ends the chain of an answer not asked for to the end
    m_command.insert(m_command.end(), inf.begin(), inf.end());
    if (pcb & block::kChaining) return sent(prologue(static_cast<uint8_t>(block::kRAck | m_blockNumber)));
    std::vector<uint8_t> command;
    command.swap(m_command);
    m_answer = application(command);
    return sent(nextAnswerBlock());
}

std::optional<std::vector<uint8_t>> PiccBlockProtocol::onRBlock(uint8_t pcb) {
    bool nak = (pcb & block::kNak) != 0;
    if (block::blockNumber(pcb) == m_blockNumber) {
        // The reader did not get the last block: it goes again.
        if (m_last.empty()) return std::nullopt;
        return m_last;
    }
    if (nak) return sent(prologue(static_cast<uint8_t>(block::kRAck | m_blockNumber)));
    if (m_answer.empty()) return std::nullopt; // nothing is chained
    m_blockNumber ^= 1;
    return sent(nextAnswerBlock());
}

std::vector<uint8_t> PiccBlockProtocol::nextAnswerBlock() {
    size_t room = m_readerFrameSize - block::kCrcSize - 1 - (m_cidInBlocks ? 1 : 0);
    size_t take = std::min(room, m_answer.size());
    bool more = take < m_answer.size();
    uint8_t pcb = static_cast<uint8_t>(block::kIBlock | m_blockNumber | (more ? block::kChaining : 0));
    std::vector<uint8_t> out = prologue(pcb);
    out.insert(out.end(), m_answer.begin(), m_answer.begin() + static_cast<std::ptrdiff_t>(take));
    m_answer.erase(m_answer.begin(), m_answer.begin() + static_cast<std::ptrdiff_t>(take));
    return out;
}

std::vector<uint8_t> PiccBlockProtocol::sent(std::vector<uint8_t> block) {
    m_last = block;
    return block;
}

std::vector<uint8_t> PiccBlockProtocol::prologue(uint8_t pcb) const {
    std::vector<uint8_t> out{withCid(pcb)};
    if (m_cidInBlocks) out.push_back(m_cid);
    return out;
}

} // namespace vorlix
