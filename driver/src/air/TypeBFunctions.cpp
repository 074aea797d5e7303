#include "driver/src/air/TypeBFunctions.h"

#include <cstring>

namespace vorlix {

TypeBFunctions::TypeBFunctions(FrontEndReach &reader) : m_reader(reader) {}

Status TypeBFunctions::request(int icdev, uint8_t mode, uint8_t *answer, uint8_t *length) {
    if (Status s = m_reader.deviceReady(icdev); s != Status::Ok) return s;
    if (!answer || !length || mode > 1) return Status::BadArgument;
    TypeBField *front = m_reader.typeBField();
    if (!front) return Status::NoCard; // no type B card hears another protocol
    std::vector<uint8_t> atqb;
    if (Status s = front->request(mode == 1, atqb); s != Status::Ok) return s;
    if (atqb.size() != kAtqbSize) return Status::NoCard; // no ATQB: not a type B card's answer
    std::memcpy(answer, atqb.data(), atqb.size());
    *length = static_cast<uint8_t>(atqb.size());
    return Status::Ok;
}

} // namespace vorlix
