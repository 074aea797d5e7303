#include "driver/src/cards/at24/At24Functions.h"

#include "driver/src/cards/FamilyModel.h"
#include "driver/src/cards/PageWrites.h"
#include "driver/src/cards/at24/At24Card.h"

namespace vorlix {

At24Functions::At24Functions(FrontEndReach &reader) : m_reader(reader) {}

Status At24Functions::read(int icdev, int address, int length, uint8_t *data) {
    At24Card *card = nullptr;
    if (Status s = modelInContactSlot(m_reader, icdev, card); s != Status::Ok) return s;
    if (!data || !spanFits(address, length, card->capacity())) return Status::BadArgument;
    return card->read(static_cast<size_t>(address), static_cast<size_t>(length), data);
}

Status At24Functions::write(int icdev, int address, int length, const uint8_t *data) {
    At24Card *card = nullptr;
    if (Status s = modelInContactSlot(m_reader, icdev, card); s != Status::Ok) return s;
    if (!data || !spanFits(address, length, card->capacity())) return Status::BadArgument;
    return writeByPages(static_cast<size_t>(address), static_cast<size_t>(length), card->pageSize(),
                        [&](size_t at, size_t offset, size_t chunk) { return card->writePage(at, data + offset, chunk); });
}

} // namespace vorlix
