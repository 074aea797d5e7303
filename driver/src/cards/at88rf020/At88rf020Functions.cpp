#include "driver/src/cards/at88rf020/At88rf020Functions.h"

#include "driver/src/air/TypeBField.h"
#include "driver/src/cards/FamilyModel.h"
#include "driver/src/cards/at88rf020/At88rf020Card.h"

#include <algorithm>

namespace vorlix {

At88rf020Functions::At88rf020Functions(FrontEndReach &reader) : m_reader(reader) {}

Status At88rf020Functions::activeCard(int icdev, At88rf020Card *&card) {
    if (Status s = m_reader.deviceReady(icdev); s != Status::Ok) return s;
    TypeBField *front = m_reader.typeBField();
    if (!front) return Status::NoCard;
    card = modelIn<At88rf020Card>(*front, [](const At88rf020Card &c) { return c.isActive(); });
    if (card) return Status::Ok;
    const std::vector<uint8_t> &atqb = front->lastAnswer();
    if (atqb.size() != TypeBField::kAtqbSize || atqb[0] != TypeBMemoryCard::kAtqbCode) return Status::NoCard;
    std::array<uint8_t, TypeBField::kPupiSize> pupi{};
    std::copy_n(atqb.begin() + 1, pupi.size(), pupi.begin());
    if (Status s = front->attrib(pupi); s != Status::Ok) return s;
    card = modelIn<At88rf020Card>(*front, [&](const At88rf020Card &c) { return c.isActive() && c.pupi() == pupi; });
    return card ? Status::Ok : Status::Refused; // another type B card does not know the commands
}

Status At88rf020Functions::check(int icdev, const uint8_t *password8) {
    if (!password8) return Status::BadArgument;
    At88rf020Card *card = nullptr;
    if (Status s = activeCard(icdev, card); s != Status::Ok) return s;
    return card->checkPassword(password8);
}

Status At88rf020Functions::read(int icdev, uint8_t page, uint8_t *data, uint8_t *length) {
    if (!data || !length) return Status::BadArgument;
    if (page >= At88rf020Card::kPages) return Status::BadArgument;
    At88rf020Card *card = nullptr;
    if (Status s = activeCard(icdev, card); s != Status::Ok) return s;
    if (Status s = card->readPage(page, data); s != Status::Ok) return s;
    *length = At88rf020Card::kPageSize;
    return Status::Ok;
}

Status At88rf020Functions::write(int icdev, uint8_t page, const uint8_t *data8) {
    if (!data8) return Status::BadArgument;
    if (page >= At88rf020Card::kPages) return Status::BadArgument;
    At88rf020Card *card = nullptr;
    if (Status s = activeCard(icdev, card); s != Status::Ok) return s;
    return card->writePage(page, data8);
}

Status At88rf020Functions::lock(int icdev, const uint8_t *lock4) {
    if (!lock4) return Status::BadArgument;
    At88rf020Card *card = nullptr;
    if (Status s = activeCard(icdev, card); s != Status::Ok) return s;
    return card->lock(lock4);
}

Status At88rf020Functions::count(int icdev, const uint8_t *signature6) {
    if (!signature6) return Status::BadArgument;
    At88rf020Card *card = nullptr;
    if (Status s = activeCard(icdev, card); s != Status::Ok) return s;
    return card->count(signature6);
}

Status At88rf020Functions::deselect(int icdev) {
    if (Status s = m_reader.deviceReady(icdev); s != Status::Ok) return s;
    TypeBField *front = m_reader.typeBField();
    if (!front) return Status::NoCard;
    At88rf020Card *card = modelIn<At88rf020Card>(*front, [](const At88rf020Card &c) { return c.isActive(); });
    if (!card) return Status::NoCard;
    return front->haltB(card->pupi());
}

} // namespace vorlix
