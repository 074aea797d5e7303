/*
 * The shared base of the ST card panels. It keeps the card's CardShape and a memory sized by
 * MemorySize, and binds each block field, and the system block's field when there is one, at its
 * block offset. It lists the writable blocks for the changed-units write and asks before one-way
 * or lock-register changes. It also runs the chip request that clears the memory when a card
 * answers. Subclasses call BindBlockFields once their block fields exist.
 */
#include "ui/panels/iso14443b/CStCardDlg.h"

#include "platform/Host.h"
#include "ui/panels/iso14443b/StCardLogic.h"
#include "ui/shell/ConfirmPermanent.h"
#include "ui/shell/PartialWrite.h"
#include "ui/shell/ShellContext.h"
#include "ui/shell/WholeBytes.h"

CStCardDlg::CStCardDlg(const DialogTemplate &dialogTemplate, const CardShape &shape, QWidget *parent)
    : CCardPanel(dialogTemplate, parent), m_shape(shape), m_memory(MemorySize()) {}

void CStCardDlg::BindBlockFields() {
    for (int block = 0; block < m_shape.blockCount; ++block)
        m_fields.Bind(Hex(BlockField(block)), BlockOffset(block), static_cast<std::size_t>(m_shape.blockBytes));
    // A zero systemField means the shape has no system block field, and only the numbered blocks
    // are bound.
    if (m_shape.systemField) {
        Hex(m_shape.systemField)->SetByteLimit(m_shape.blockBytes);
        m_fields.Bind(Hex(m_shape.systemField), BlockOffset(m_shape.systemBlock),
                      static_cast<std::size_t>(m_shape.blockBytes));
    }
}

std::vector<MemoryUnit> CStCardDlg::WritableUnits() const {
    std::vector<MemoryUnit> units;
    const auto bytes = static_cast<std::size_t>(m_shape.blockBytes);
    for (int block = m_shape.firstWritable; block <= m_shape.lastWritable; ++block)
        units.push_back({block, BlockOffset(block), bytes});
    // A negative systemBlock leaves it out. Otherwise it follows the writable range: for example,
    // blocks 0 to 127 and then 255.
    if (m_shape.systemBlock >= 0) units.push_back({m_shape.systemBlock, BlockOffset(m_shape.systemBlock), bytes});
    return units;
}

// Blocks that change one way only, and the system block's lock register
// bits that are 0, protect or change for good: each question names what.
bool CStCardDlg::ConfirmUnits(const std::vector<MemoryUnit> &units) {
    std::vector<int> oneWay;
    // All one-way blocks in the batch are gathered so that a single question lists them together.
    for (const MemoryUnit &unit : units)
        if (unit.number < m_shape.oneWayBlocks) oneWay.push_back(unit.number);
    if (!oneWay.empty() && !ConfirmPermanent(this, Msg(MsgId::OneWayBlocksQuestion).arg(NumberList(oneWay))))
        return false;
    for (const MemoryUnit &unit : units) {
        if (unit.number != m_shape.systemBlock) continue;
        const QByteArray block = MemoryBytes(m_memory, unit.offset, unit.length);
        // The lock register is read from the system block's bytes as they stand in memory. It is
        // shown as two upper-case hex digits, for example 0x0A as "0A", together with the blocks
        // it protects or "no blocks".
        const auto lockReg = static_cast<unsigned char>(block.at(m_shape.lockRegByte));
        const std::vector<int> blocks = stcard::Srix4kProtectedBlocks(lockReg);
        // Returns at the first system block found, so its answer decides the batch.
        return ConfirmPermanent(this, Msg(MsgId::SystemBlockQuestion)
                                          .arg(QStringLiteral("%1").arg(lockReg, 2, 16, QLatin1Char('0')).toUpper())
                                          .arg(blocks.empty() ? Msg(MsgId::NoBlocks) : NumberList(blocks)));
    }
    return true;
}

void CStCardDlg::ClearBlocks() { m_memory.setUnknown(0, m_memory.size()); }

void CStCardDlg::OnRequest() {
    SetDlgItemText(m_shape.chipIdField, QString());
    DeviceOp op(Context());
    if (!op.started()) return;
    std::optional<unsigned char> chipId;
    // Up to two SelectStCard tries. The chip ID field was already emptied, so it stays empty if
    // neither try finds a card.
    const bool found = reader::Attempt(2, [&] {
        chipId = reader::SelectStCard(op);
        return chipId.has_value();
    });
    if (!found) return;
    // The blocks are cleared only after a card answered, so a failed request leaves the earlier
    // data shown.
    ClearBlocks();
    Hex(m_shape.chipIdField)->SetBytes(&*chipId, 1);
    op.succeed(MsgId::CardFound);
}

// A block field must hold exactly one block; otherwise the operator is
// told how many bytes it takes, rather than the click doing nothing.
std::optional<QByteArray> CStCardDlg::BlockToWrite(int block) {
    const std::optional<QByteArray> data = WholeFieldBytes(this, Hex(BlockField(block)));
    if (!data) return std::nullopt;
    // The byte count must equal blockBytes exactly. For example, 3 bytes typed for a 2-byte SR176
    // block are refused with a message naming 2.
    if (data->size() == m_shape.blockBytes) return data;
    ReportRefusedInput(this, MsgF(MsgId::BlockDataLength, m_shape.blockBytes));
    return std::nullopt;
}

std::optional<unsigned char> CStCardDlg::LockRegToWrite() {
    const std::optional<QByteArray> data = WholeFieldBytes(this, Hex(m_shape.lockRegField));
    if (!data) return std::nullopt;
    // Only a field of exactly kLockRegBytes passes, and its first byte is the register value.
    if (data->size() == stcard::kLockRegBytes) return static_cast<unsigned char>(data->at(0));
    ReportRefusedInput(this, Msg(MsgId::LockRegLength));
    return std::nullopt;
}

// The question says what becomes permanent: the blocks the register's bits
// name can never be written again.
bool CStCardDlg::ConfirmLock() { return ConfirmPermanent(this, Msg(MsgId::LockRegQuestion)); }

void CStCardDlg::ReportWritten(DeviceOp &op, bool heldAsTyped, MsgId done) {
    // If the card does not hold what was typed, the op ends with CardHoldsOtherThanTyped instead
    // of the caller's message.
    op.succeed(heldAsTyped ? done : MsgId::CardHoldsOtherThanTyped);
}
