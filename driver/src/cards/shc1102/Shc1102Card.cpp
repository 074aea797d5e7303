#include "driver/src/cards/shc1102/Shc1102Card.h"

#include <algorithm>

namespace vorlix {

Shc1102Card::Shc1102Card(CardRecord &record) : Iso14443aPicc(record) {}

Status Shc1102Card::checkPassword(const uint8_t password4[4]) {
    if (!isActive()) return Status::NoCard;
    if (!std::equal(password4, password4 + kBlockSize, block(kPasswordBlock))) return refuse(Status::AuthFailed);
    m_authenticated = true;
    return Status::Ok;
}

Status Shc1102Card::readShcBlock(int index, uint8_t out4[4]) {
    if (!isActive()) return Status::NoCard;
    if (index < 0 || index >= kBlocks || (index >= kFirstProtected && !m_authenticated))
        return refuse(Status::Refused);
    std::copy_n(block(index), kBlockSize, out4);
    return Status::Ok;
}

Status Shc1102Card::writeShcBlock(int index, const uint8_t data4[4]) {
    if (!isActive()) return Status::NoCard;
    if (index < kFirstWritable || index >= kBlocks || !m_authenticated) return refuse(Status::Refused);
    std::copy_n(data4, kBlockSize, block(index));
    return Status::Ok;
}

} // namespace vorlix
