#include "driver/src/cards/trh1064/Trh1064Functions.h"

#include "driver/src/air/TypeBField.h"
#include "driver/src/cards/FamilyModel.h"
#include "driver/src/cards/trh1064/Trh1064Card.h"

namespace vorlix {

Trh1064Functions::Trh1064Functions(FrontEndReach &reader) : m_reader(reader) {}

Status Trh1064Functions::answeredCard(int icdev, Trh1064Card *&card) {
    if (Status s = m_reader.deviceReady(icdev); s != Status::Ok) return s;
    TypeBField *front = m_reader.typeBField();
    if (!front) return Status::NoCard;
    const std::vector<uint8_t> &answer = front->lastAnswer();
    if (answer.size() < Trh1064Card::kSerialSize) return Status::NoCard;
    std::vector<uint8_t> serial(answer.begin(), answer.begin() + Trh1064Card::kSerialSize);
    card = modelIn<Trh1064Card>(*front,
                                [&](const Trh1064Card &c) { return c.hasAnswered() && c.record().uid == serial; });
    return card ? Status::Ok : Status::NoCard;
}

Status Trh1064Functions::check(int icdev, const uint8_t *key8) {
    if (!key8) return Status::BadArgument;
    Trh1064Card *card = nullptr;
    if (Status s = answeredCard(icdev, card); s != Status::Ok) return s;
    return card->checkKey(key8);
}

Status Trh1064Functions::read(int icdev, uint8_t page, uint8_t *data, uint8_t *length) {
    if (!data || !length) return Status::BadArgument;
    if (page >= Trh1064Card::kPages) return Status::BadArgument;
    Trh1064Card *card = nullptr;
    if (Status s = answeredCard(icdev, card); s != Status::Ok) return s;
    size_t size = 0;
    if (Status s = card->readPage(page, data, size); s != Status::Ok) return s;
    *length = static_cast<uint8_t>(size);
    return Status::Ok;
}

Status Trh1064Functions::write(int icdev, uint8_t page, const uint8_t *data, int length) {
    if (!data) return Status::BadArgument;
    if (page >= Trh1064Card::kPages || length < 0 || size_t(length) != Trh1064Card::pageSize(page))
        return Status::BadArgument;
    Trh1064Card *card = nullptr;
    if (Status s = answeredCard(icdev, card); s != Status::Ok) return s;
    return card->writePage(page, data, size_t(length));
}

} // namespace vorlix
