#include "driver/src/cards/cos/T0Exchange.h"

#include "driver/src/cards/cos/StatusWords.h"

namespace vorlix {

namespace {

constexpr uint8_t kGetResponse = 0xC0;

uint16_t lengthWord(uint16_t sw1, size_t length) { return static_cast<uint16_t>(sw1 | (length & 0xFF)); }

bool success(uint16_t sw) { return sw == sw::kOk || sw == sw::kEndReached; }

} // namespace

std::vector<uint8_t> T0Exchange::transmit(const std::vector<uint8_t> &command) {
    std::optional<Apdu> apdu = Apdu::parse(command);
    if (!apdu) {
        m_waiting.clear();
        return ApduResponse::status(sw::kWrongLength).bytes();
    }
    if (apdu->cla == 0x00 && apdu->ins == kGetResponse) return getResponse(*apdu).bytes();
    m_waiting.clear();
    ApduResponse answer = m_os.process(*apdu);
    if (answer.data.empty()) return answer.bytes();
    if (!apdu->data.empty()) return keepForGetResponse(std::move(answer.data)).bytes();
    // Fewer bytes than P3 asked for: the card names the number there are.
    if (apdu->ne && answer.data.size() < *apdu->ne && success(answer.sw))
        return ApduResponse::status(lengthWord(sw::kExactLength, answer.data.size())).bytes();
    return answer.bytes();
}

ApduResponse T0Exchange::keepForGetResponse(std::vector<uint8_t> data) {
    m_waiting = std::move(data);
    return ApduResponse::status(lengthWord(sw::kMoreData, m_waiting.size()));
}

ApduResponse T0Exchange::getResponse(const Apdu &apdu) {
    if (apdu.p1p2() != 0) return ApduResponse::status(sw::kWrongP1P2);
    if (!apdu.data.empty() || !apdu.ne) return ApduResponse::status(sw::kWrongLength);
    if (m_waiting.empty()) return ApduResponse::status(sw::kConditionsNotSatisfied);
    size_t asked = *apdu.ne;
    if (asked > m_waiting.size()) return ApduResponse::status(lengthWord(sw::kExactLength, m_waiting.size()));
    ApduResponse part{{m_waiting.begin(), m_waiting.begin() + static_cast<std::ptrdiff_t>(asked)}, sw::kOk};
    m_waiting.erase(m_waiting.begin(), m_waiting.begin() + static_cast<std::ptrdiff_t>(asked));
    if (!m_waiting.empty()) part.sw = lengthWord(sw::kMoreData, m_waiting.size());
    return part;
}

} // namespace vorlix
