// The card's side of the T=0 protocol in a contact slot. A T=0 card cannot
// send data in answer to a command that brought data, nor fewer bytes than
// P3 asked for, so it says instead:
//   61xx  xx bytes (00: 256) wait: the terminal fetches them with
//         GET RESPONSE (00 C0 00 00 xx), which says 61yy again while more
//         are left;
//   6Cxx  the command asked for another number of bytes than there are:
//         send it again with P3 = xx.
// Everything else passes to the card operating system as it is. The bytes
// waiting are lost at the next command that is no GET RESPONSE.
#pragma once

#include "driver/src/cards/cos/CardOs.h"

#include <vector>

namespace vorlix {

class T0Exchange {
public:
    explicit T0Exchange(CardOs &os) : m_os(os) {}

    void reset() { m_waiting.clear(); }
    std::vector<uint8_t> transmit(const std::vector<uint8_t> &command);

private:
    ApduResponse getResponse(const Apdu &apdu);
    ApduResponse keepForGetResponse(std::vector<uint8_t> data);

    CardOs &m_os;
    std::vector<uint8_t> m_waiting;
};

} // namespace vorlix
