#include "driver/src/cards/at88sc1608/At1608Functions.h"

#include "cardfacts/At1608Layout.h"
#include "driver/src/cards/FamilyModel.h"
#include "driver/src/cards/PageWrites.h"
#include "driver/src/cards/at88sc1608/At1608Card.h"

#include <algorithm>
#include <cstring>

namespace vorlix {

namespace {

cardfacts::Block8 block8(const uint8_t *bytes) {
    cardfacts::Block8 block{};
    std::memcpy(block.data(), bytes, block.size());
    return block;
}

} // namespace

At1608Functions::At1608Functions(FrontEndReach &reader) : m_reader(reader) {}

Status At1608Functions::reset(int icdev, uint8_t *atr4) {
    At1608Card *card = nullptr;
    if (Status s = modelInContactSlot(m_reader, icdev, card); s != Status::Ok) return s;
    if (!atr4) return Status::BadArgument;
    std::optional<std::vector<uint8_t>> atr = card->reset();
    if (!atr) return Status::NoCard;
    std::copy(atr->begin(), atr->end(), atr4);
    return Status::Ok;
}

Status At1608Functions::authenticate(int icdev, const uint8_t *q0q1, const uint8_t *q1) {
    At1608Card *card = nullptr;
    if (Status s = modelInContactSlot(m_reader, icdev, card); s != Status::Ok) return s;
    if (!q0q1 || !q1 || std::memcmp(q0q1 + 8, q1, 8) != 0) return Status::BadArgument;
    return card->authenticate(block8(q0q1), block8(q1));
}

Status At1608Functions::verifyPassword(int icdev, uint8_t index, const uint8_t *password3) {
    At1608Card *card = nullptr;
    if (Status s = modelInContactSlot(m_reader, icdev, card); s != Status::Ok) return s;
    if (!password3 || index > 15) return Status::BadArgument;
    return card->verifyPassword(index, password3);
}

Status At1608Functions::read(int icdev, int address, int length, uint8_t zone, uint8_t *data) {
    At1608Card *card = nullptr;
    if (Status s = modelInContactSlot(m_reader, icdev, card); s != Status::Ok) return s;
    if (!data || !spanFits(address, length, At1608Card::zoneSize(zone))) return Status::BadArgument;
    return card->read(zone, static_cast<size_t>(address), static_cast<size_t>(length), data);
}

Status At1608Functions::write(int icdev, int address, int length, const uint8_t *data, uint8_t zone) {
    At1608Card *card = nullptr;
    if (Status s = modelInContactSlot(m_reader, icdev, card); s != Status::Ok) return s;
    if (!data || !spanFits(address, length, At1608Card::zoneSize(zone))) return Status::BadArgument;
    return writeByPages(
        static_cast<size_t>(address), static_cast<size_t>(length), cardfacts::at1608::kPageSize,
        [&](size_t at, size_t offset, size_t chunk) { return card->writePage(zone, at, data + offset, chunk); });
}

Status At1608Functions::readFuse(int icdev, uint8_t *fuse) {
    At1608Card *card = nullptr;
    if (Status s = modelInContactSlot(m_reader, icdev, card); s != Status::Ok) return s;
    if (!fuse) return Status::BadArgument;
    return card->readFuses(*fuse);
}

Status At1608Functions::blowFuse(int icdev) {
    At1608Card *card = nullptr;
    if (Status s = modelInContactSlot(m_reader, icdev, card); s != Status::Ok) return s;
    return card->blowFuse();
}

} // namespace vorlix
