#include "driver/src/pcsc/CardAsPcsc.h"

#include "cardfacts/ReaderProtocols.h"
#include "driver/src/cards/classic/ClassicFamily.h"
#include "driver/src/cards/iso15693/LabelFamily.h"
#include "driver/src/cards/typebcpu/TypeBCpuFamily.h"
#include "driver/src/cards/ultralight/UltraLightFamily.h"
#include "driver/src/pcsc/PcscApdu.h"
#include "driver/src/pcsc/PcscAtr.h"

#include <algorithm>
#include <cstring>
#include <iostream>

namespace vorlix {

namespace {

using Bytes = CardAsPcsc::Bytes;
using namespace pcsc;

constexpr uint8_t kWupa = 0x52;
constexpr uint8_t kWupb = 0x01;
constexpr uint8_t kSakIso14443_4 = 0x20;

Bytes word(uint16_t sw) { return {static_cast<uint8_t>(sw >> 8), static_cast<uint8_t>(sw & 0xFF)}; }

Bytes withWord(Bytes data, uint16_t sw) {
    data.push_back(static_cast<uint8_t>(sw >> 8));
    data.push_back(static_cast<uint8_t>(sw & 0xFF));
    return data;
}

// The status word a PC/SC reader gives for what the card did with a block
// command: it refused the block (its access rights, no authentication) or
// it was outside the card.
uint16_t blockFailure(Status s) {
    switch (s) {
    case Status::AuthFailed:
    case Status::Refused: return sw::kSecurityNotSatisfied;
    case Status::NotValueBlock: return sw::kIncompatibleStructure;
    case Status::BadArgument: return sw::kWrongParameters;
    default: return sw::kFailed;
    }
}

// An ATS: TL, T0, the interface bytes T0 announces, the historical bytes.
Bytes historicalBytesOfAts(const Bytes &ats) {
    if (ats.size() < 2) return {};
    size_t at = 2;
    for (uint8_t bit : {0x10, 0x20, 0x40})
        if (ats[1] & bit) ++at;
    return at < ats.size() ? Bytes(ats.begin() + static_cast<long>(at), ats.end()) : Bytes();
}

bool sameRecord(const CardRecord &record, const std::string &name, const Bytes &uid) {
    return record.name == name && record.uid == uid;
}

} // namespace

CardAsPcsc::CardAsPcsc(VirtualReader &reader, Place place)
    : m_reader(reader), m_place(place), m_typeA(reader), m_typeB(reader), m_smartCards(reader), m_slots(reader), m_vicinity(reader) {}

Bytes CardAsPcsc::present() {
    Bytes atr;
    m_reader.command([&] {
        if (m_kind == Kind::None) {
            atr = startSession();
        } else if (sessionCardStays()) {
            atr = m_atr;
        } else {
            // Gone, even if another card took its place: the reader shows the
            // removal first, and the next look finds the newcomer.
            forget();
        }
        return Status::Ok;
    });
    return atr;
}

Bytes CardAsPcsc::powerOn() {
    Bytes atr;
    m_reader.command([&] {
        atr = startSession();
        return Status::Ok;
    });
    return atr;
}

void CardAsPcsc::powerOff() {
    // The card's state goes with its power: the next power on starts
    // afresh. Until then the card is still the one the reader shows.
}

void CardAsPcsc::forget() {
    m_kind = Kind::None;
    m_atr.clear();
}

std::string CardAsPcsc::describe() const {
    return m_kind == Kind::None ? std::string("no card") : m_cardName + " (" + m_cardType + ")";
}

Bytes CardAsPcsc::startSession() {
    m_kind = Kind::None;
    m_atr.clear();
    m_uid.clear();
    m_historical.clear();
    if (m_place == Place::Contact || m_place == Place::Sam) {
        Slot slot = m_place == Place::Contact ? Slot::Contact : Slot::Sam;
        ContactSlot *front = m_place == Place::Contact ? m_reader.contactSlot() : m_reader.samSlot();
        uint8_t atr[64], length = 0;
        if (!front || m_slots.reset(0, slot, atr, &length) != Status::Ok || !front->card()) return {};
        m_kind = Kind::Slot;
        m_atr.assign(atr, atr + length);
        const CardRecord &record = front->card()->record();
        m_cardName = record.name;
        m_cardType = std::string(record.type.name());
        m_cardUid = record.uid;
        return m_atr;
    }
    m_reader.selectProtocol(0, cardfacts::protocol::kIso14443A);
    TypeAField *field = m_reader.typeAField();
    if (!field) return {};
    // A new session starts from unpowered cards: a card still selected
    // from an earlier one would not answer the wake-up.
    m_reader.setAntenna(0, 0);
    m_reader.setAntenna(0, 1);
    if (findTypeA() || findTypeB() || findLabel()) return m_atr;
    m_kind = Kind::None;
    return {};
}

bool CardAsPcsc::findTypeA() {
    TypeAField *field = m_reader.typeAField();
    uint16_t atqa = 0;
    uint8_t sak = 0;
    Bytes uid;
    if (!field || field->request(kWupa, atqa) != Status::Ok || field->selectWholeUid(uid, &sak) != Status::Ok)
        return false;
    Iso14443aPicc *card = field->activeCard();
    if (!card) return false;
    const CardRecord &record = card->record();
    m_cardName = record.name;
    m_cardType = std::string(record.type.name());
    m_cardUid = record.uid;
    m_uid = uid;
    if (record.type == vorlix::kMifare1K || record.type == vorlix::kMifare4K) {
        m_kind = Kind::Classic;
        m_atr = storageCardAtr(kIso14443TypeA3, record.type == vorlix::kMifare1K ? pcsc::kMifare1K : pcsc::kMifare4K);
        return true;
    }
    if (record.type == kUltraLight) {
        m_kind = Kind::UltraLight;
        m_atr = storageCardAtr(kIso14443TypeA3, kMifareUltraLight);
        return true;
    }
    if (!(sak & kSakIso14443_4)) {
        notice(m_cardName + " (" + m_cardType + ") has no PC/SC form: it is not presented");
        return false;
    }
    field->halt();
    uint8_t answer[256], length = 0;
    if (m_smartCards.typeAReset(0, kWupa, answer, &length) != Status::Ok) return false;
    Bytes ats(answer + std::min<size_t>(uid.size(), length), answer + length);
    m_historical = historicalBytesOfAts(ats);
    m_kind = Kind::TypeASmart;
    m_atr = smartCardAtr(m_historical);
    return true;
}

bool CardAsPcsc::findTypeB() {
    m_reader.selectProtocol(0, cardfacts::protocol::kIso14443B);
    TypeBField *field = m_reader.typeBField();
    uint8_t atqb[32], length = 0;
    if (!field || m_typeB.request(0, kWupb, atqb, &length) != Status::Ok || length != 12 || !field->chosenCard())
        return false;
    const CardRecord &record = field->chosenCard()->record();
    m_cardName = record.name;
    m_cardType = std::string(record.type.name());
    m_cardUid = record.uid;
    if (record.type != kTypeBCpuCard) {
        notice(m_cardName + " (" + m_cardType + ") has no PC/SC form: it is not presented");
        return false;
    }
    m_uid.assign(atqb + 1, atqb + 5);
    // Application data and protocol information of the ATQB, then MBLI and
    // CID, which only ATTRIB tells: none yet.
    m_historical.assign(atqb + 5, atqb + 12);
    m_historical.push_back(0x00);
    m_kind = Kind::TypeBSmart;
    m_atr = smartCardAtr(m_historical);
    return true;
}

bool CardAsPcsc::findLabel() {
    m_reader.selectProtocol(0, cardfacts::protocol::kIso15693);
    VicinityField *field = m_reader.vicinityField();
    uint8_t records[256], length = 0;
    if (!field || m_vicinity.inventory(0, records, &length) != Status::Ok || length < VicinityFunctions::kRecordSize)
        return false;
    // The first label the inventory found; the bench keeps its UID most
    // significant byte first, the air least significant first.
    Bytes uid(records + 1, records + VicinityFunctions::kRecordSize);
    Bytes stored(uid.rbegin(), uid.rend());
    const CardRecord *found = nullptr;
    field->holds([&](const VicinityLabel &label) {
        if (label.record().uid == stored) found = &label.record();
        return found != nullptr;
    });
    if (!found) return false;
    m_cardName = found->name;
    m_cardType = std::string(found->type.name());
    m_cardUid = found->uid;
    uint16_t name = found->type == vorlix::kIcodeSli ? pcsc::kIcodeSli : found->type == vorlix::kTagIt ? pcsc::kTagIt : 0;
    if (name == 0) {
        notice(m_cardName + " (" + m_cardType + ") has no PC/SC form: it is not presented");
        return false;
    }
    m_labelWriteFlags = found->type == vorlix::kTagIt ? VicinityFunctions::kWriteOption : 0;
    m_uid = uid;
    m_kind = Kind::Label;
    m_atr = storageCardAtr(kIso15693Part3, name);
    return true;
}

bool CardAsPcsc::sessionCardStays() {
    auto same = [&](const auto &card) { return sameRecord(card.record(), m_cardName, m_cardUid); };
    switch (m_kind) {
    case Kind::None: return false;
    case Kind::Slot: {
        ContactSlot *front = m_place == Place::Contact ? m_reader.contactSlot() : m_reader.samSlot();
        return front && front->card() && same(*front->card());
    }
    case Kind::TypeBSmart: {
        m_reader.selectProtocol(0, cardfacts::protocol::kIso14443B);
        TypeBField *field = m_reader.typeBField();
        return field && field->holds(same);
    }
    case Kind::Label: {
        m_reader.selectProtocol(0, cardfacts::protocol::kIso15693);
        VicinityField *field = m_reader.vicinityField();
        return field && field->holds(same);
    }
    default: {
        m_reader.selectProtocol(0, cardfacts::protocol::kIso14443A);
        TypeAField *field = m_reader.typeAField();
        return field && field->holds(same);
    }
    }
}

void CardAsPcsc::notice(const std::string &text) {
    if (text == m_lastNotice) return;
    m_lastNotice = text;
    std::cerr << "vorlix-bench serve: " << text << std::endl;
}

Bytes CardAsPcsc::answer(const Bytes &apdu) {
    Bytes out;
    m_reader.command([&] {
        switch (m_kind) {
        case Kind::None: out = word(sw::kFailed); break;
        case Kind::Classic:
        case Kind::UltraLight: out = memoryCardAnswer(apdu); break;
        case Kind::TypeASmart:
        case Kind::TypeBSmart: out = smartCardAnswer(apdu); break;
        case Kind::Label: out = labelAnswer(apdu); break;
        case Kind::Slot: {
            uint8_t response[256], length = 0;
            Slot slot = m_place == Place::Contact ? Slot::Contact : Slot::Sam;
            Status s = m_slots.command(0, slot, apdu.data(), static_cast<int>(apdu.size()), response, &length);
            out = s == Status::Ok ? Bytes(response, response + length) : word(sw::kNoPreciseDiagnosis);
            break;
        }
        }
        return Status::Ok;
    });
    return out;
}

Bytes CardAsPcsc::smartCardAnswer(const Bytes &apdu) {
    if (apdu.size() >= 2 && apdu[0] == kPcscClass && apdu[1] == kGetData) return getData(apdu);
    m_reader.selectProtocol(0, m_kind == Kind::TypeBSmart ? cardfacts::protocol::kIso14443B
                                                          : cardfacts::protocol::kIso14443A);
    uint8_t response[256], length = 0;
    Status s = m_smartCards.command(0, apdu.data(), static_cast<int>(apdu.size()), response, &length);
    return s == Status::Ok ? Bytes(response, response + length) : word(sw::kNoPreciseDiagnosis);
}

Bytes CardAsPcsc::memoryCardAnswer(const Bytes &bytes) {
    std::optional<Apdu> apdu = Apdu::parse(bytes);
    if (!apdu) return word(sw::kWrongLength);
    if (apdu->cla != kPcscClass) return word(sw::kClassNotSupported);
    m_reader.selectProtocol(0, cardfacts::protocol::kIso14443A);
    switch (apdu->ins) {
    case kGetData: return getData(bytes);
    case kLoadKeys: return loadKey(bytes);
    case kGeneralAuthenticate: return authenticate(bytes);
    case kReadBinary: return readBinary(bytes);
    case kUpdateBinary: return updateBinary(bytes);
    case kEnvelope:
        if (apdu->p1 == 0x00 && apdu->p2 == kIncrementDecrement && m_kind == Kind::Classic) return changeValue(bytes);
        return word(sw::kFunctionNotSupported);
    default: return word(sw::kInsNotSupported);
    }
}

Bytes CardAsPcsc::getData(const Bytes &bytes) {
    std::optional<Apdu> apdu = Apdu::parse(bytes);
    if (!apdu || !apdu->data.empty()) return word(sw::kWrongLength);
    if (apdu->p2 != 0x00) return word(sw::kWrongParameters);
    const Bytes *which = nullptr;
    if (apdu->p1 == 0x00) which = &m_uid;
    else if (apdu->p1 == 0x01 && (m_kind == Kind::TypeASmart || m_kind == Kind::TypeBSmart)) which = &m_historical;
    if (!which) return word(sw::kFunctionNotSupported);
    size_t wanted = apdu->le.value_or(0);
    if (wanted != 0 && wanted < which->size()) return word(static_cast<uint16_t>(0x6C00 | which->size()));
    return withWord(*which, sw::kOk);
}

Bytes CardAsPcsc::loadKey(const Bytes &bytes) {
    std::optional<Apdu> apdu = Apdu::parse(bytes);
    if (!apdu) return word(sw::kWrongLength);
    // Card keys in the reader's volatile memory only.
    if (apdu->p1 != kKeyInVolatileMemory) return word(sw::kNonVolatileUnavailable);
    if (apdu->p2 >= kKeySlots) return word(sw::kKeyNumberInvalid);
    if (apdu->data.size() != 6) return word(sw::kKeyLengthWrong);
    std::array<uint8_t, 6> key;
    std::copy(apdu->data.begin(), apdu->data.end(), key.begin());
    m_keys[apdu->p2] = key;
    return word(sw::kOk);
}

Bytes CardAsPcsc::authenticate(const Bytes &bytes) {
    std::optional<Apdu> apdu = Apdu::parse(bytes);
    if (!apdu || apdu->data.size() != 5) return word(sw::kWrongLength);
    if (m_kind != Kind::Classic) return word(sw::kFunctionNotSupported);
    const Bytes &d = apdu->data;
    uint8_t keyType = d[3], slot = d[4];
    if (d[0] != 0x01 || d[1] != 0x00 || (keyType != kKeyTypeA && keyType != kKeyTypeB))
        return word(sw::kWrongParameters);
    if (slot >= kKeySlots) return word(sw::kKeyNumberInvalid);
    if (!m_keys[slot]) return word(sw::kFailed);
    Status s = m_typeA.authenticate(0, keyType, d[2], m_keys[slot]->data());
    if (s == Status::Ok) return word(sw::kOk);
    reselect();
    return word(s == Status::BadArgument ? sw::kWrongParameters : sw::kFailed);
}

Bytes CardAsPcsc::readBinary(const Bytes &bytes) {
    std::optional<Apdu> apdu = Apdu::parse(bytes);
    if (!apdu || !apdu->data.empty()) return word(sw::kWrongLength);
    if (apdu->p1 != 0x00) return word(sw::kWrongParameters);
    size_t wanted = apdu->le.value_or(0);
    if (wanted == 0) wanted = 16;
    if (wanted > 16) return word(sw::kWrongLength);
    uint8_t data[16], length = 0;
    if (Status s = m_typeA.read(0, apdu->p2, data, &length); s != Status::Ok) {
        reselect();
        return word(blockFailure(s));
    }
    return withWord(Bytes(data, data + wanted), sw::kOk);
}

Bytes CardAsPcsc::updateBinary(const Bytes &bytes) {
    std::optional<Apdu> apdu = Apdu::parse(bytes);
    if (!apdu) return word(sw::kWrongLength);
    if (apdu->p1 != 0x00) return word(sw::kWrongParameters);
    size_t unit = m_kind == Kind::UltraLight ? 4 : 16;
    if (apdu->data.size() != unit) return word(sw::kWrongLength);
    Status s = m_kind == Kind::UltraLight ? m_typeA.writeUltraLight(0, apdu->p2, apdu->data.data())
                                          : m_typeA.write(0, apdu->p2, apdu->data.data());
    if (s == Status::Ok) return word(sw::kOk);
    reselect();
    return word(blockFailure(s));
}

Bytes CardAsPcsc::changeValue(const Bytes &bytes) {
    std::optional<Apdu> apdu = Apdu::parse(bytes);
    if (!apdu) return word(sw::kWrongLength);
    std::optional<ValueChange> change = ValueChange::parse(apdu->data);
    if (!change) return word(sw::kWrongData);
    Status s = change->amount > static_cast<uint32_t>(INT32_MAX)
                   ? Status::BadArgument
                   : m_typeA.changeValue(0, change->increment ? ValueOperation::Increment : ValueOperation::Decrement,
                                         change->block, static_cast<int32_t>(change->amount));
    uint16_t outcome = s == Status::Ok ? sw::kOk : blockFailure(s);
    if (s != Status::Ok) reselect();
    // The error status data object, then the same status word.
    Bytes data = {kErrorStatusTag, 0x03, static_cast<uint8_t>(s == Status::Ok ? 0x00 : 0x01),
                  static_cast<uint8_t>(outcome >> 8), static_cast<uint8_t>(outcome & 0xFF)};
    return withWord(data, outcome);
}

Bytes CardAsPcsc::labelAnswer(const Bytes &bytes) {
    std::optional<Apdu> apdu = Apdu::parse(bytes);
    if (!apdu) return word(sw::kWrongLength);
    if (apdu->cla != kPcscClass) return word(sw::kClassNotSupported);
    if (apdu->ins == kGetData) return getData(bytes);
    if (apdu->ins != kReadBinary && apdu->ins != kUpdateBinary) return word(sw::kFunctionNotSupported);
    if (apdu->p1 != 0x00) return word(sw::kWrongParameters);
    m_reader.selectProtocol(0, cardfacts::protocol::kIso15693);
    uint8_t block[256], length = 0;
    // The block as it is: its size is the label's block size.
    if (Status s = m_vicinity.read(0, 0, m_uid.data(), apdu->p2, 1, block, &length); s != Status::Ok)
        return word(blockFailure(s));
    if (apdu->ins == kReadBinary) {
        if (!apdu->data.empty()) return word(sw::kWrongLength);
        size_t wanted = apdu->le.value_or(0);
        if (wanted == 256) wanted = length;
        if (wanted == 0 || wanted > length) return word(sw::kWrongLength);
        return withWord(Bytes(block, block + wanted), sw::kOk);
    }
    if (apdu->data.size() != length) return word(sw::kWrongLength);
    Status s = m_vicinity.write(0, m_labelWriteFlags, m_uid.data(), apdu->p2, apdu->data.data());
    return word(s == Status::Ok ? sw::kOk : blockFailure(s));
}

void CardAsPcsc::reselect() {
    TypeAField *field = m_reader.typeAField();
    uint16_t atqa = 0;
    Bytes uid;
    if (field && field->request(kWupa, atqa) == Status::Ok) field->selectWholeUid(uid);
}

} // namespace vorlix
