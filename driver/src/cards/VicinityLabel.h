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
    // Request flags of the commands other than inventory.
    static constexpr uint8_t kFlagHighRate = 0x02, kFlagSelect = 0x10, kFlagAddress = 0x20, kFlagOption = 0x40;
    static constexpr uint8_t kFlagInventoryAfi = 0x10; // with the inventory flag
    static constexpr uint8_t kStayQuiet = 0x02, kReadSingle = 0x20, kWriteSingle = 0x21, kLockBlock = 0x22,
                             kReadMultiple = 0x23, kWriteAfi = 0x27, kLockAfi = 0x28, kWriteDsfid = 0x29,
                             kLockDsfid = 0x2A, kSystemInformation = 0x2B, kBlockSecurity = 0x2C;
    // The error codes of the answers.
    static constexpr uint8_t kNotSupported = 0x01, kNotRecognised = 0x02, kBlockMissing = 0x10,
                             kAlreadyLocked = 0x11, kLockedContent = 0x12;

    using CardModel::CardModel;

    virtual void powerOn() = 0;
    virtual void powerOff() = 0;
    virtual std::optional<Frame> receive(const Frame &frame) = 0;
};

} // namespace vorlix
