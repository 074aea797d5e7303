// The answer to reset of an ISO/IEC 7816-3 card: TS 3Bh (direct convention),
// T0 (Y1 and the number K of historical bytes), TA1 (Fi and Di), then TD1 and
// TD2 naming the protocols when T=1 is offered, the historical bytes, and
// TCK: present unless T=0 is the only protocol, and such that the exclusive
// or of every byte from T0 to TCK is zero.
#pragma once

#include <cstdint>
#include <vector>

namespace vorlix {

// `protocols` as the card image's header holds them (bit 0 T=0, bit 1 T=1;
// none is taken as T=0); at most 15 historical bytes are sent.
std::vector<uint8_t> answerToReset(uint8_t protocols, uint8_t ta1, const std::vector<uint8_t> &historical);

} // namespace vorlix
