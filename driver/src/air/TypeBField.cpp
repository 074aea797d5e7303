#include "driver/src/air/TypeBField.h"

#include "driver/src/air/BlockFormat.h"

#include <algorithm>

namespace vorlix {

namespace {

constexpr uint8_t kAllFamilies = 0x00; // AFI
constexpr uint8_t kIso14443_4 = 0x01; // protocol type: the card speaks ISO/IEC 14443-4
// ATTRIB parameters: default TR0 and TR1, SOF and EOF; 106 kbit/s both ways
// with the reader's frame size of 256 bytes; the protocol type; CID 0.
constexpr uint8_t kParam1 = 0x00;
constexpr uint8_t kParam2 = 0x08;
constexpr uint8_t kParam4 = 0x00;

std::vector<uint8_t> pupiOf(const std::vector<uint8_t> &atqb) { return {atqb.begin() + 1, atqb.begin() + 5}; }

// ATTRIB (with its four parameter bytes) or HLTB: the command code, then the PUPI.
template <class Pupi> std::vector<uint8_t> addressed(uint8_t code, const Pupi &pupi, uint8_t protocolType = 0) {
    std::vector<uint8_t> frame(1 + pupi.size());
    frame[0] = code;
    std::copy(pupi.begin(), pupi.end(), frame.begin() + 1);
    if (code == TypeBField::kAttrib)
        for (uint8_t parameter : {kParam1, kParam2, protocolType, kParam4}) frame.push_back(parameter);
    return frame;
}

} // namespace

Status TypeBField::request(bool wakeUp, std::vector<uint8_t> &atqb) {
    // The card activated before leaves the protocol as it should: deselected,
    // it halts, and only WUPB finds it again.
    if (m_link.isOpen()) deselect();
    endSession(); // a request puts every card back to choosing a slot
    for (uint8_t slotCode : kSlotCodes) {
        bool collided = false;
        if (std::optional<std::vector<uint8_t>> answer = requestRound(wakeUp, slotCode, collided)) {
            atqb = *answer;
            m_lastAnswer = atqb;
            if (atqb.size() == kAtqbSize && atqb[0] == 0x50) m_chosen = atqb;
            return Status::Ok;
        }
        if (!collided) return Status::NoCard;
    }
    return Status::Collision;
}

std::optional<std::vector<uint8_t>> TypeBField::requestRound(bool wakeUp, uint8_t slotCode, bool &collided) {
    uint8_t param = static_cast<uint8_t>(slotCode | (wakeUp ? Iso14443bPicc::kWakeUp : 0));
    unsigned slots = 1u << slotCode;
    for (unsigned slot = 1; slot <= slots; ++slot) {
        Frame call = slot == 1 ? Frame::standard({Iso14443bPicc::kApf, kAllFamilies, param})
                               : Frame::standard({static_cast<uint8_t>((slot - 1) << 4 | Iso14443bPicc::kApf)});
        Reception r = exchange(call);
        if (!r.frame) continue;
        if (!r.collisionBit) return r.frame->bytes;
        collided = true;
    }
    return std::nullopt;
}

Iso14443bPicc *TypeBField::chosenCard() {
    if (m_chosen.empty()) return nullptr;
    std::vector<uint8_t> pupi = pupiOf(m_chosen);
    for (auto &card : cards())
        if (card->record().uid == pupi) return card.get();
    return nullptr;
}

Status TypeBField::command(const std::vector<uint8_t> &apdu, std::vector<uint8_t> &answer) {
    if (m_chosen.empty()) return Status::NoCard;
    if (!m_link.isOpen())
        if (Status s = attribChosen(); s != Status::Ok) return s;
    return m_link.exchange(apdu, answer, [this](const std::vector<uint8_t> &block, std::vector<uint8_t> &out) {
        return transmitBlock(block, out);
    });
}

Status TypeBField::attribChosen() {
    // A card that does not speak ISO/IEC 14443-4 takes no blocks.
    if (!(m_chosen[10] & kIso14443_4)) return Status::Refused;
    std::vector<uint8_t> frame = addressed(kAttrib, pupiOf(m_chosen), static_cast<uint8_t>(m_chosen[10] & 0x0F));
    std::vector<uint8_t> answer;
    Status s = transmitBlock(frame, answer);
    if (s != Status::Ok) {
        m_chosen.clear();
        return s;
    }
    if (answer.empty() || (answer[0] & 0x0F) != kParam4) return Status::Refused;
    m_link.open(block::frameSize(m_chosen[10] >> 4));
    return Status::Ok;
}

Status TypeBField::deselect() {
    Status s = m_link.deselect([this](const std::vector<uint8_t> &block, std::vector<uint8_t> &out) {
        return transmitBlock(block, out);
    });
    m_chosen.clear();
    return s;
}

Status TypeBField::halt() {
    if (m_chosen.empty()) return Status::NoCard;
    std::vector<uint8_t> frame = addressed(kHaltB, pupiOf(m_chosen));
    endSession();
    std::vector<uint8_t> answer;
    if (Status s = transmitBlock(frame, answer); s != Status::Ok) return s;
    return answer == std::vector<uint8_t>{0x00} ? Status::Ok : Status::Refused;
}

Status TypeBField::attrib(const std::array<uint8_t, kPupiSize> &pupi) {
    Reception r = exchange(Frame::standard(addressed(kAttrib, pupi, kIso14443_4)));
    if (!r.frame) return Status::NoCard;
    return r.collisionBit ? Status::Collision : Status::Ok;
}

Status TypeBField::haltB(const std::array<uint8_t, kPupiSize> &pupi) {
    Reception r = exchange(Frame::standard(addressed(kHaltB, pupi)));
    return r.frame ? Status::Ok : Status::NoCard;
}

void TypeBField::endSession() {
    m_link.close();
    m_chosen.clear();
}

Status TypeBField::transmitBlock(const std::vector<uint8_t> &block, std::vector<uint8_t> &answer) {
    // The virtual air makes no errors: type B frames travel without CRC_B.
    Reception r = exchange(Frame::standard(block));
    if (!r.frame) return Status::NoCard;
    if (r.collisionBit) return Status::Collision;
    answer = r.frame->bytes;
    return Status::Ok;
}

} // namespace vorlix
