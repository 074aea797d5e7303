#include "driver/src/air/SmartCardFunctions.h"

#include <cstring>

namespace vorlix {

namespace {

void give(const std::vector<uint8_t> &bytes, uint8_t *out, uint8_t *length) {
    std::memcpy(out, bytes.data(), bytes.size());
    *length = static_cast<uint8_t>(bytes.size());
}

} // namespace

SmartCardFunctions::SmartCardFunctions(FrontEndReach &reader) : m_reader(reader) {}

Status SmartCardFunctions::typeAReset(int icdev, uint8_t mode, uint8_t *answer, uint8_t *length) {
    if (Status s = m_reader.deviceReady(icdev); s != Status::Ok) return s;
    if (!answer || !length || (mode != Iso14443aPicc::kReqA && mode != Iso14443aPicc::kWupA))
        return Status::BadArgument;
    TypeAField *front = m_reader.typeAField();
    if (!front) return Status::NoCard; // no type A card hears another protocol
    std::vector<uint8_t> uid, ats;
    if (Status s = front->activate(mode, uid, ats); s != Status::Ok) return s;
    uid.insert(uid.end(), ats.begin(), ats.end());
    if (uid.size() > kLongestAnswer) return Status::Refused; // no ATS is that long
    give(uid, answer, length);
    return Status::Ok;
}

Status SmartCardFunctions::command(int icdev, const uint8_t *command, int commandLength, uint8_t *answer,
                                   uint8_t *length) {
    if (Status s = m_reader.deviceReady(icdev); s != Status::Ok) return s;
    if ((!command && commandLength > 0) || commandLength < 0 || !answer || !length) return Status::BadArgument;
    std::vector<uint8_t> apdu(command, command + commandLength), response;
    Status s = Status::NoCard;
    if (TypeAField *a = m_reader.typeAField()) {
        if (a->activeCard()) s = a->command(apdu, response);
    } else if (TypeBField *b = m_reader.typeBField()) {
        if (b->chosenCard()) s = b->command(apdu, response);
    }
    if (s != Status::Ok) return s;
    // The caller's length byte cannot tell a longer answer: ask for less.
    if (response.size() > kLongestAnswer) return Status::BadArgument;
    give(response, answer, length);
    return Status::Ok;
}

Status SmartCardFunctions::deselect(int icdev) {
    if (Status s = m_reader.deviceReady(icdev); s != Status::Ok) return s;
    if (TypeAField *a = m_reader.typeAField()) return a->deselect();
    if (TypeBField *b = m_reader.typeBField()) return b->deselect();
    return Status::NoCard;
}

} // namespace vorlix
