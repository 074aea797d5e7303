#include "driver/src/cards/iso14443_4/Iso14443aSmartCard.h"

#include "driver/src/air/BlockFormat.h"

namespace vorlix {

std::optional<Frame> Iso14443aSmartCard::activeFrame(const Frame &frame) {
    if (!m_protocol.isStarted()) return onRats(frame);
    if (!frame.hasValidCrc()) return std::nullopt;
    std::vector<uint8_t> block(frame.bytes.begin(), frame.bytes.end() - block::kCrcSize);
    PiccBlockProtocol::Reply reply =
        m_protocol.receive(block, [this](const std::vector<uint8_t> &command) { return answer(command); });
    if (reply.deselected) enterHalt();
    if (!reply.block) return std::nullopt;
    return Frame::withCrc(std::move(*reply.block));
}

std::optional<Frame> Iso14443aSmartCard::onRats(const Frame &frame) {
    bool rats = frame.bytes.size() == 4 && frame.hasValidCrc() && frame.bytes[0] == kRats;
    // CID 15 is reserved: a RATS naming it is no valid RATS.
    if (!rats || (frame.bytes[1] & 0x0F) == 0x0F) return Iso14443aPicc::activeFrame(frame);
    uint8_t parameter = frame.bytes[1];
    m_protocol.start(block::frameSize(parameter >> 4), static_cast<uint8_t>(parameter & 0x0F));
    onProtocolStarted();
    return Frame::withCrc(ats());
}

void Iso14443aSmartCard::onDeactivated() { m_protocol.stop(); }

} // namespace vorlix
