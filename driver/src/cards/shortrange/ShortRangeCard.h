// A short-range memory chip of the reader's protocol 's' (SR176, SRIX4K) on
// the ISO/IEC 14443-B air interface. Powered, it is ready; INITIATE (06h 00h)
// makes it answer its chip ID and enter inventory; PCALL16 (06h 04h) and
// SLOT_MARKER (n << 4 | 06h) make it answer in the slot the four low bits
// of its chip ID name; SELECT (0Eh, chip ID) selects the chip whose ID it
// carries and deselects a selected other; COMPLETION (0Fh) deactivates it
// until the carrier goes off. Selected, it answers READ_BLOCK (08h, block)
// with the block's bytes, least significant first, and takes WRITE_BLOCK
// (09h, block, bytes) without answering: a block the chip protects keeps
// what it holds. The chip ID is fixed in the chip's memory.
#pragma once

#include "driver/src/cards/Iso14443bPicc.h"

#include <cstddef>

namespace vorlix {

class ShortRangeCard : public Iso14443bPicc {
public:
    static constexpr uint8_t kInitiate = 0x06, kInitiateParam = 0x00, kPcall16Param = 0x04;
    static constexpr uint8_t kSlotMarker = 0x06; // in the low nibble; the slot in the high one
    static constexpr uint8_t kSelect = 0x0E, kCompletion = 0x0F, kResetToInventory = 0x0C;
    static constexpr uint8_t kReadBlock = 0x08, kWriteBlock = 0x09, kGetUid = 0x0B;

    using Iso14443bPicc::Iso14443bPicc;

    void powerOn() override;
    void powerOff() override;
    std::optional<Frame> receive(const Frame &frame) override;

    bool isSelected() const { return m_state == State::Selected; }
    virtual uint8_t chipId() const = 0;

protected:
    // The block's bytes (its size is the type's unit size), or nothing for
    // a block the chip does not have.
    virtual const uint8_t *block(int index) const = 0;
    virtual void writeBlock(int index, const uint8_t *data) = 0;
    // Commands of a selected chip besides read and write; nothing by default.
    virtual std::optional<Frame> selectedCommand(const Frame &) { return std::nullopt; }
    virtual void onSelected() {}
    virtual void onPowerOff() {}
    void backToInventory();

private:
    enum class State { Off, Ready, Inventory, Selected, Deselected, Deactivated };

    std::optional<Frame> onInitiate(uint8_t param);
    std::optional<Frame> onSelect(uint8_t id);
    std::optional<Frame> onSelectedFrame(const Frame &frame);
    Frame chipIdFrame() const { return Frame::standard({chipId()}); }
    unsigned slot() const { return chipId() & 0x0F; }

    State m_state = State::Off;
};

} // namespace vorlix
