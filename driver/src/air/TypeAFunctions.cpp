#include "driver/src/air/TypeAFunctions.h"

#include "cardfacts/ClassicValueBlock.h"

#include <cstring>

namespace vorlix {

using cardfacts::ValueBlock;

namespace {

constexpr uint8_t kSingleSizeUidLength = 4;

// The answer to a Mifare authentication is the card's challenge, which
// carries no CRC_A.
bool isAuthentication(const uint8_t *data, int length) {
    return length == 2 && (data[0] == TypeAFunctions::kKeyA || data[0] == TypeAFunctions::kKeyB);
}

} // namespace

TypeAFunctions::TypeAFunctions(FrontEndReach &reader) : m_reader(reader) {}

Status TypeAFunctions::field(int icdev, TypeAField *&front) {
    if (Status s = m_reader.deviceReady(icdev); s != Status::Ok) return s;
    front = m_reader.typeAField();
    return front ? Status::Ok : Status::NoCard; // no type A card hears another protocol
}

Status TypeAFunctions::selectedCard(int icdev, uint8_t block, Iso14443aPicc *&card) {
    TypeAField *front = nullptr;
    if (Status s = field(icdev, front); s != Status::Ok) return s;
    card = front->activeCard();
    if (!card) return Status::NoCard;
    return block < card->info().units ? Status::Ok : Status::BadArgument;
}

Status TypeAFunctions::request(int icdev, uint8_t mode, uint16_t *atqa) {
    TypeAField *front = nullptr;
    if (Status s = field(icdev, front); s != Status::Ok) return s;
    if (!atqa || (mode != Iso14443aPicc::kReqA && mode != Iso14443aPicc::kWupA)) return Status::BadArgument;
    return front->request(mode, *atqa);
}

Status TypeAFunctions::anticollision(int icdev, uint8_t count, uint8_t *serial, uint8_t *length) {
    TypeAField *front = nullptr;
    if (Status s = field(icdev, front); s != Status::Ok) return s;
    if (!serial || !length || count != kSingleSizeUidLength) return Status::BadArgument;
    std::array<uint8_t, 5> cascade{};
    if (Status s = front->anticollision(0, cascade); s != Status::Ok) return s;
    std::memcpy(serial, cascade.data(), kSingleSizeUidLength);
    *length = kSingleSizeUidLength;
    return Status::Ok;
}

Status TypeAFunctions::select(int icdev, const uint8_t *serial, int serialLength, uint8_t *sak) {
    TypeAField *front = nullptr;
    if (Status s = field(icdev, front); s != Status::Ok) return s;
    if (!serial || !sak || serialLength != kSingleSizeUidLength) return Status::BadArgument;
    std::array<uint8_t, 5> cascade{serial[0], serial[1], serial[2], serial[3],
                                   static_cast<uint8_t>(serial[0] ^ serial[1] ^ serial[2] ^ serial[3])};
    return front->select(0, cascade, *sak);
}

Status TypeAFunctions::selectUltraLight(int icdev, uint8_t *serial, uint8_t *length) {
    TypeAField *front = nullptr;
    if (Status s = field(icdev, front); s != Status::Ok) return s;
    if (!serial || !length) return Status::BadArgument;
    std::vector<uint8_t> uid;
    if (Status s = front->selectWholeUid(uid); s != Status::Ok) return s;
    std::memcpy(serial, uid.data(), uid.size());
    *length = static_cast<uint8_t>(uid.size());
    return Status::Ok;
}

Status TypeAFunctions::halt(int icdev) {
    TypeAField *front = nullptr;
    if (Status s = field(icdev, front); s != Status::Ok) return s;
    return front->halt();
}

Frame TypeAFunctions::rawFrame(uint8_t crcFlag, const uint8_t *data, int length) {
    std::vector<uint8_t> bytes(data, data + length);
    if (crcFlag) return Frame::withCrc(std::move(bytes));
    // REQA and WUPA are the standard's only 7-bit frames.
    if (length == 1 && (data[0] == Iso14443aPicc::kReqA || data[0] == Iso14443aPicc::kWupA))
        return Frame::shortFrame(data[0]);
    return Frame::standard(std::move(bytes));
}

Status TypeAFunctions::rawAnswer(bool checkCrc, const Reception &reception, uint8_t *response,
                                 uint8_t *responseLength) {
    if (!reception.frame) return Status::NoCard;
    if (reception.collisionBit) return Status::Collision;
    std::vector<uint8_t> bytes = reception.frame->bytes;
    // ACK and NAK are 4-bit answers and carry no CRC; the others do.
    if (checkCrc && reception.frame->isStandard()) {
        if (!reception.frame->hasValidCrc()) return Status::CrcError;
        bytes.resize(bytes.size() - 2);
    }
    std::memcpy(response, bytes.data(), bytes.size());
    *responseLength = static_cast<uint8_t>(bytes.size());
    return Status::Ok;
}

Status TypeAFunctions::transceive(int icdev, uint8_t crcFlag, const uint8_t *data, int length, uint8_t *response,
                                  uint8_t *responseLength) {
    TypeAField *front = nullptr;
    if (Status s = field(icdev, front); s != Status::Ok) return s;
    if (!data || !response || !responseLength || length < 1 || length > kMaxRawFrame || crcFlag > 1)
        return Status::BadArgument;
    Frame frame = rawFrame(crcFlag, data, length);
    Reception reception = front->exchange(frame);
    return rawAnswer(crcFlag && !isAuthentication(data, length), reception, response, responseLength);
}

Status TypeAFunctions::authenticate(int icdev, uint8_t keyType, uint8_t block, const uint8_t *key6) {
    if (!key6 || (keyType != kKeyA && keyType != kKeyB)) return Status::BadArgument;
    Iso14443aPicc *card = nullptr;
    if (Status s = selectedCard(icdev, block, card); s != Status::Ok) return s;
    return card->authenticate(keyType == kKeyA ? KeyType::A : KeyType::B, block, key6);
}

Status TypeAFunctions::read(int icdev, uint8_t block, uint8_t *data, uint8_t *length) {
    if (!data || !length) return Status::BadArgument;
    Iso14443aPicc *card = nullptr;
    if (Status s = selectedCard(icdev, block, card); s != Status::Ok) return s;
    if (Status s = card->readBlock(block, data); s != Status::Ok) return s;
    *length = 16;
    return Status::Ok;
}

Status TypeAFunctions::write(int icdev, uint8_t block, const uint8_t *data16) {
    if (!data16) return Status::BadArgument;
    Iso14443aPicc *card = nullptr;
    if (Status s = selectedCard(icdev, block, card); s != Status::Ok) return s;
    return card->writeBlock(block, data16);
}

Status TypeAFunctions::writeUltraLight(int icdev, uint8_t page, const uint8_t *data4) {
    if (!data4) return Status::BadArgument;
    Iso14443aPicc *card = nullptr;
    if (Status s = selectedCard(icdev, page, card); s != Status::Ok) return s;
    return card->writePage(page, data4);
}

Status TypeAFunctions::initValue(int icdev, uint8_t block, int32_t value) {
    Iso14443aPicc *card = nullptr;
    if (Status s = selectedCard(icdev, block, card); s != Status::Ok) return s;
    // A value in a sector trailer would overwrite its keys and access bits
    // and block the sector for good; the reader does not send it.
    if (card->isSectorTrailer(block)) return Status::Refused;
    std::array<uint8_t, 16> formatted = ValueBlock{value, block}.encode();
    return card->writeBlock(block, formatted.data());
}

Status TypeAFunctions::readValue(int icdev, uint8_t block, int32_t *value) {
    if (!value) return Status::BadArgument;
    Iso14443aPicc *card = nullptr;
    if (Status s = selectedCard(icdev, block, card); s != Status::Ok) return s;
    uint8_t data[16];
    if (Status s = card->readBlock(block, data); s != Status::Ok) return s;
    std::optional<ValueBlock> decoded = ValueBlock::decode(data);
    if (!decoded) return Status::NotValueBlock;
    *value = decoded->value;
    return Status::Ok;
}

Status TypeAFunctions::changeValue(int icdev, ValueOperation operation, uint8_t block, int32_t amount) {
    if (amount < 0) return Status::BadArgument; // a negative increment would be a decrement the rights may forbid
    Iso14443aPicc *card = nullptr;
    if (Status s = selectedCard(icdev, block, card); s != Status::Ok) return s;
    Status s = card->changeValue(operation, block, static_cast<uint32_t>(amount));
    return s == Status::Ok ? card->transfer(block) : s;
}

} // namespace vorlix
