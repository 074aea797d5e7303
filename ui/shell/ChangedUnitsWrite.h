// The write of a loaded image (or of whatever the operator changed) in one
// step, for the panels whose card takes its memory a unit (a block, a page)
// at a time: every changed unit of the memory in address order, after the
// panel's own questions, each marked as the card's once it reached it; the
// first refusal stops the write, and the outcome then says what was written
// and what was not.
#pragma once

#include "ui/shell/CCardMemory.h"
#include "ui/shell/Messages.h"

#include <cstddef>
#include <vector>

class CCardPanel;
class DeviceOp;

// One unit of a panel's memory: its number on the card and its bytes.
struct MemoryUnit {
    int number = 0;
    std::size_t offset = 0, length = 0;
    bool operator==(const MemoryUnit &) const = default;
};

// What a unit's write came to.
enum class UnitWritten {
    AsSent,    // the card holds what was sent
    Otherwise, // the card took the write but holds other bytes (OTP bits, counters)
    Failed,    // the write failed; the call said why
};

// What a panel gives the write: its memory, its units, its questions and
// the write of one unit.
class ChangedUnitsWriter {
public:
    virtual ~ChangedUnitsWriter() = default;
    virtual const CCardMemory &UnitMemory() const = 0;
    // The units a write may send, in the order it sends them.
    virtual std::vector<MemoryUnit> WritableUnits() const = 0;
    // The panel's questions about these units (a change for good), asked
    // before anything is sent; false: nothing is sent.
    virtual bool ConfirmUnits(const std::vector<MemoryUnit> &units) = 0;
    // Sends one unit from the memory and marks in the memory what the card
    // holds afterwards.
    virtual UnitWritten WriteUnit(DeviceOp &op, const MemoryUnit &unit) = 0;
    // The refusal of a changed unit not wholly known ("%1": its number), in
    // the name of the panel's units.
    virtual MsgId UnknownUnitMessage() const { return MsgId::ImageBlockUnknown; }
};

// The entry's id; it stands beside "Save card data..." and "Load card data...".
inline constexpr int kWriteChangedUnitsButton = 0x7F12;

// The units of `candidates` with a changed byte, in their order.
std::vector<MemoryUnit> ChangedUnits(const CCardMemory &memory, const std::vector<MemoryUnit> &candidates);

// The whole write: nothing is sent when no unit changed, when a changed
// unit is not wholly known, or when the panel's question is declined.
// The panel asks and reports in its context.
void WriteChangedUnits(CCardPanel *panel, ChangedUnitsWriter &writer);
