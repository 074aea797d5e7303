// A contactless CPU card of ISO/IEC 14443-B ("SmartCard" in the card menu):
// ISO/IEC 14443-4 after ATTRIB, and the card operating system (CardOs) on
// the file system in its memory, as the contact CPU card. Its ATQB after the
// PUPI: application data 00h (AFI: every family), 00 00h (no CRC_B of an
// AID told), 01h (one application); protocol information 00h (106 kbit/s
// only), 81h (FSCI 8, frames of 256 bytes; ISO/IEC 14443-4), 71h (FWI 7, ADC
// 0, CID supported, NAD not).
#pragma once

#include "driver/src/cards/cos/CardOs.h"
#include "driver/src/cards/iso14443_4/Iso14443bSmartCard.h"

namespace vorlix {

class TypeBCpuCard : public Iso14443bSmartCard {
public:
    explicit TypeBCpuCard(CardRecord &record, CardOs::RandomSource random = {});

    std::array<uint8_t, 4> applicationData() const override { return {0x00, 0x00, 0x00, 0x01}; }
    std::array<uint8_t, 3> protocolInfo() const override { return {0x00, 0x81, 0x71}; }
    std::vector<uint8_t> answer(const std::vector<uint8_t> &command) override;

protected:
    void onProtocolStarted() override { m_os.reset(); }

private:
    CardOs m_os;
};

} // namespace vorlix
