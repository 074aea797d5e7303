// An ISO/IEC 14443-A card that speaks ISO/IEC 14443-4 (SAK bit 20h): once
// selected it takes RATS (E0h, the reader's frame size code and the CID it
// gives the card) and answers its ATS, then exchanges blocks with the reader
// until S(DESELECT) sends it to halt. Before RATS it is a plain selected
// card; after it, frames that are no valid block are ignored. The commands
// the blocks carry go to the card's application.
#pragma once

#include "driver/src/cards/Iso14443aPicc.h"
#include "driver/src/cards/iso14443_4/PiccBlockProtocol.h"

namespace vorlix {

class Iso14443aSmartCard : public Iso14443aPicc {
public:
    static constexpr uint8_t kRats = 0xE0;
    static constexpr uint8_t kSakIso14443_4 = 0x20;

    using Iso14443aPicc::Iso14443aPicc;

    // The answer to select: TL, T0, TA(1), TB(1), TC(1), historical bytes.
    virtual std::vector<uint8_t> ats() const = 0;
    // One command, as the reader's I-blocks carried it; its answer.
    virtual std::vector<uint8_t> answer(const std::vector<uint8_t> &command) = 0;

protected:
    // RATS has started the protocol: the application starts afresh.
    virtual void onProtocolStarted() {}
    std::optional<Frame> activeFrame(const Frame &frame) override;
    void onDeactivated() override;

private:
    std::optional<Frame> onRats(const Frame &frame);

    PiccBlockProtocol m_protocol;
};

} // namespace vorlix
