#include "driver/src/cards/shc1102/Shc1102Functions.h"

#include "driver/src/air/TypeAField.h"
#include "driver/src/cards/shc1102/Shc1102Card.h"

#include <vector>

namespace vorlix {

Shc1102Functions::Shc1102Functions(FrontEndReach &reader) : m_reader(reader) {}

Status Shc1102Functions::selectedCard(int icdev, Shc1102Card *&card) {
    if (Status s = m_reader.deviceReady(icdev); s != Status::Ok) return s;
    TypeAField *front = m_reader.typeAField();
    if (!front) return Status::NoCard; // no type A card hears another protocol
    if (!front->activeCard()) {
        std::vector<uint8_t> uid;
        if (Status s = front->selectWholeUid(uid); s != Status::Ok) return s;
    }
    card = dynamic_cast<Shc1102Card *>(front->activeCard());
    return card ? Status::Ok : Status::Refused; // another type A card does not know the commands
}

Status Shc1102Functions::authenticate(int icdev, const uint8_t *password4) {
    if (!password4) return Status::BadArgument;
    Shc1102Card *card = nullptr;
    if (Status s = selectedCard(icdev, card); s != Status::Ok) return s;
    return card->checkPassword(password4);
}

Status Shc1102Functions::read(int icdev, uint8_t block, uint8_t *data, uint8_t *length) {
    if (!data || !length) return Status::BadArgument;
    Shc1102Card *card = nullptr;
    if (Status s = selectedCard(icdev, card); s != Status::Ok) return s;
    if (Status s = card->readShcBlock(block, data); s != Status::Ok) return s;
    *length = Shc1102Card::kBlockSize;
    return Status::Ok;
}

Status Shc1102Functions::write(int icdev, uint8_t block, const uint8_t *data4) {
    if (!data4) return Status::BadArgument;
    Shc1102Card *card = nullptr;
    if (Status s = selectedCard(icdev, card); s != Status::Ok) return s;
    return card->writeShcBlock(block, data4);
}

} // namespace vorlix
