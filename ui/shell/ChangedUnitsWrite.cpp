#include "ui/shell/ChangedUnitsWrite.h"

#include "ui/shell/CCardPanel.h"
#include "ui/shell/DeviceOp.h"
#include "ui/shell/Messages.h"
#include "ui/shell/PartialWrite.h"
#include "ui/shell/ShellContext.h"


namespace {

QString UnitList(std::vector<MemoryUnit>::const_iterator from, std::vector<MemoryUnit>::const_iterator to) {
    std::vector<int> numbers;
    for (auto unit = from; unit != to; ++unit) numbers.push_back(unit->number);
    return NumberList(numbers);
}

} // namespace

std::vector<MemoryUnit> ChangedUnits(const CCardMemory &memory, const std::vector<MemoryUnit> &candidates) {
    std::vector<MemoryUnit> changed;
    for (const MemoryUnit &unit : candidates)
        for (std::size_t i = unit.offset; i < unit.offset + unit.length && i < memory.size(); ++i)
            if (memory.changed(i)) {
                changed.push_back(unit);
                break;
            }
    return changed;
}

void WriteChangedUnits(CCardPanel *panel, ChangedUnitsWriter &writer) {
    CShellContext &context = panel->Context();
    const CCardMemory &memory = writer.UnitMemory();
    const std::vector<MemoryUnit> units = ChangedUnits(memory, writer.WritableUnits());
    if (units.empty()) return context.ReportErrorText(context.Msg(MsgId::NoChangedData));
    for (const MemoryUnit &unit : units)
        for (std::size_t i = unit.offset; i < unit.offset + unit.length; ++i)
            if (!memory.known(i)) return context.ReportRefusedInput(panel, context.Msg(writer.UnknownUnitMessage()).arg(unit.number));
    if (!writer.ConfirmUnits(units)) return;

    DeviceOp op(context);
    if (!op.started()) return;
    bool heldOtherwise = false;
    for (std::size_t n = 0; n < units.size(); ++n) {
        const UnitWritten result = writer.WriteUnit(op, units[n]);
        if (result == UnitWritten::Failed) {
            // The failed call's own report stands when nothing was written.
            if (n > 0) {
                const auto stopped = units.begin() + static_cast<std::ptrdiff_t>(n);
                context.ReportErrorText(PartialWriteText(context.Language(), UnitList(units.begin(), stopped),
                                                         UnitList(stopped, units.end())));
            }
            return;
        }
        heldOtherwise = heldOtherwise || result == UnitWritten::Otherwise;
    }
    op.succeed(heldOtherwise ? MsgId::CardHoldsOtherThanTyped : MsgId::WriteDone);
}
