#include "driver/src/air/BlockLink.h"

#include "driver/src/air/BlockFormat.h"

#include <algorithm>

namespace vorlix {

void BlockLink::open(size_t cardFrameSize) {
    m_open = true;
    m_cardFrameSize = cardFrameSize;
    m_blockNumber = 0;
}

Status BlockLink::exchange(const std::vector<uint8_t> &command, std::vector<uint8_t> &answer,
                           const Transmit &transmit) {
    if (!m_open) return Status::NoCard;
    std::vector<uint8_t> first;
    if (Status s = sendCommand(command, first, transmit); s != Status::Ok) return s;
    return takeAnswer(std::move(first), answer, transmit);
}

Status BlockLink::sendCommand(const std::vector<uint8_t> &command, std::vector<uint8_t> &first,
                              const Transmit &transmit) {
    size_t room = m_cardFrameSize - block::kCrcSize - 1;
    size_t at = 0;
    for (;;) {
        size_t take = std::min(room, command.size() - at);
        bool more = at + take < command.size();
        std::vector<uint8_t> out{static_cast<uint8_t>(block::kIBlock | m_blockNumber | (more ? block::kChaining : 0))};
        out.insert(out.end(), command.begin() + static_cast<std::ptrdiff_t>(at),
                   command.begin() + static_cast<std::ptrdiff_t>(at + take));
        if (Status s = send(std::move(out), first, transmit); s != Status::Ok) return s;
        if (!more) return Status::Ok;
        // The card takes each part with R(ACK) of the reader's block number.
        bool acknowledged = first.size() == 1 && block::isRBlock(first[0]) && !(first[0] & block::kNak) &&
                            block::blockNumber(first[0]) == m_blockNumber;
        if (!acknowledged) return outOfTurn();
        m_blockNumber ^= 1;
        at += take;
    }
}

Status BlockLink::takeAnswer(std::vector<uint8_t> block, std::vector<uint8_t> &answer, const Transmit &transmit) {
    answer.clear();
    for (;;) {
        if (block.empty() || !block::isIBlock(block[0]) || block::blockNumber(block[0]) != m_blockNumber ||
            (block[0] & (block::kCidFollows | block::kNadFollows)))
            return outOfTurn();
        m_blockNumber ^= 1;
        answer.insert(answer.end(), block.begin() + 1, block.end());
        if (!(block[0] & block::kChaining)) return Status::Ok;
        if (Status s = send({static_cast<uint8_t>(block::kRAck | m_blockNumber)}, block, transmit); s != Status::Ok)
            return s;
    }
}

Status BlockLink::deselect(const Transmit &transmit) {
    if (!m_open) return Status::NoCard;
    std::vector<uint8_t> answer;
    Status s = transmit({block::kSDeselect}, answer);
    m_open = false; // deselected or gone: the card needs activating again
    if (s != Status::Ok) return s;
    return answer == std::vector<uint8_t>{block::kSDeselect} ? Status::Ok : Status::Refused;
}

Status BlockLink::send(std::vector<uint8_t> block, std::vector<uint8_t> &answer, const Transmit &transmit) {
    constexpr int kMostExtensions = 8; // a card asking for ever is mute
    Status s = transmit(block, answer);
    // S(WTX): the card needs more time; the reader grants what it asks.
    for (int i = 0; s == Status::Ok && answer.size() == 2 && block::isWaitingTime(answer[0]); ++i) {
        if (i == kMostExtensions) s = Status::NoCard;
        else s = transmit(std::vector<uint8_t>(answer), answer);
    }
    if (s != Status::Ok) m_open = false;
    return s;
}

Status BlockLink::outOfTurn() {
    m_open = false;
    return Status::Refused;
}

} // namespace vorlix
