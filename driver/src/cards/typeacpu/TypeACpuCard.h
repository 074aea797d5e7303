// A contactless CPU card of ISO/IEC 14443-A that speaks ISO/IEC 14443-4 and
// runs the card operating system (CardOs) on the file system in its memory,
// as the contact CPU card does. Its ATS: TL, T0 78h (TA, TB and TC follow;
// FSCI 8, frames of 256 bytes), TA 80h (106 kbit/s only, the same divisor
// both ways), TB 70h (FWI 7, SFGI 0), TC 02h (CID supported, NAD not), then
// the historical bytes of the image's header.
#pragma once

#include "driver/src/cards/cos/CardOs.h"
#include "driver/src/cards/iso14443_4/Iso14443aSmartCard.h"

namespace vorlix {

class TypeACpuCard : public Iso14443aSmartCard {
public:
    explicit TypeACpuCard(CardRecord &record, CardOs::RandomSource random = {});

    std::vector<uint8_t> ats() const override;
    std::vector<uint8_t> answer(const std::vector<uint8_t> &command) override;

protected:
    void onProtocolStarted() override { m_os.reset(); }

private:
    CardOs m_os;
};

} // namespace vorlix
