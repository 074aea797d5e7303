// A label of ISO/IEC 15693 (a vicinity card) as its front end sees it:
// powered by the carrier, it answers the requests the reader sends: flags,
// command code, then the command's parameters. INVENTORY (01h, with the mask
// length and mask) is answered by every label whose UID ends with the mask,
// with flags 00h, its DSFID and its UID, least significant byte first; the
// addressed commands (read and write single block, lock, AFI, DSFID, system
// information, block security) carry the UID of the label they are for. The
// virtual air makes no errors, so frames are their bytes without CRC.
#pragma once

#include "driver/src/air/Frame.h"
#include "driver/src/cards/CardModel.h"

#include <optional>

namespace vorlix {

class VicinityLabel : public CardModel {
public:
    static constexpr uint8_t kInventory = 0x01;
    static constexpr uint8_t kFlagInventory = 0x04, kFlagOneSlot = 0x20; // request flags of an inventory
    static constexpr size_t kUidSize = 8;

    using CardModel::CardModel;

    virtual void powerOn() = 0;
    virtual void powerOff() = 0;
    virtual std::optional<Frame> receive(const Frame &frame) = 0;
};

} // namespace vorlix
