// CStCardDlg: what the SR176 and SRIX4K panels share. Both find the card
// with the ST select, read every block into its field, write the block
// chosen in a list and write the lock register after a question; they
// differ in block count and size and in the driver entries they use.
//
// A write to these chips has no answer, and the chip may keep other than
// what was sent (OTP bits only cleared, lock bits only added, counters only
// counting down). So after a write the panel reads the block back and shows
// what the card holds, and says so when it is not what was typed.
//
// "Write changed blocks" writes every changed block the list offers (and a
// system block the memory holds) in one step, through the shell's
// WriteChangedUnits.
#pragma once

#include "app/ReaderDriver.h"
#include "ui/panels/iso14443b/StCardLogic.h"
#include "ui/shell/CCardPanel.h"
#include "ui/shell/CHexEdit.h"
#include "ui/shell/ChangedUnitsWrite.h"
#include "ui/shell/CMemoryFields.h"
#include "ui/shell/CardMemoryBytes.h"
#include "ui/shell/DeviceOp.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ReaderSequences.h"

#include <optional>

class CStCardDlg : public CCardPanel, public ChangedUnitsWriter {
    Q_OBJECT
public:
    // The blocks (and the system block kept after them).
    std::vector<NamedCardMemory> CardMemories() override { return {{"card", &m_memory}}; }

    const CCardMemory &UnitMemory() const override { return m_memory; }
    // The blocks of the block list, then the system block the memory keeps.
    std::vector<MemoryUnit> WritableUnits() const override;
    // A write of one-way blocks, and a change of the system block (its lock
    // bits), are for good: asked first.
    bool ConfirmUnits(const std::vector<MemoryUnit> &units) override;

protected:
    struct CardShape {
        int chipIdField;
        int lockRegField;
        int blockList;
        int blockCount;
        int blockBytes;
        int lockBlock;   // the block that holds the lock register
        int lockRegByte; // its byte in that block
        int firstWritable, lastWritable; // the blocks the block list offers
        // A block outside 0..blockCount-1 that the memory keeps after the
        // others (the SRIX4K's system block 255) and the field that shows
        // it; -1 and 0: none.
        int systemBlock = -1;
        int systemField = 0;
        // Blocks 0..oneWayBlocks-1 change one way only (OTP bits cleared,
        // counters counting down): a write there is for good.
        int oneWayBlocks = 0;
    };
    CStCardDlg(const DialogTemplate &dialogTemplate, const CardShape &shape, QWidget *parent);

    // The field that shows block n.
    virtual int BlockField(int block) const = 0;

    // Each block field shows its block of the memory (once the fields exist).
    void BindBlockFields();
    // Nothing of the card is known any more: the block fields empty.
    void ClearBlocks();
    // Two attempts of the ST select; the chip ID shown and the blocks
    // emptied on success.
    void OnRequest();
    template <auto ReadEntry>
    void OnReadAll();
    template <auto WriteEntry, auto ReadEntry>
    void OnWriteBlock();
    template <auto LockEntry, auto ReadEntry>
    void OnLock();
    // One block of "Write changed blocks", read back into the memory; the
    // system block through the lock register's entry (the chip writes
    // only its lock register, and only clears bits of it).
    template <auto WriteEntry, auto ReadEntry, auto LockEntry = nullptr>
    UnitWritten WriteAndReadBack(DeviceOp &op, const MemoryUnit &unit);

private:
    // One block, read as Read reads it (a failure or a wrong length is
    // reported as the read of that block); nothing on failure.
    template <auto ReadEntry>
    std::optional<QByteArray> ReadBlock(DeviceOp &op, int block);
    // The outcome of a write whose result was read back: `done`, or that the
    // card holds other than what was typed (the field shows what it holds).
    void ReportWritten(DeviceOp &op, bool heldAsTyped, MsgId done);
    std::optional<QByteArray> BlockToWrite(int block);
    std::optional<unsigned char> LockRegToWrite();
    bool ConfirmLock();

    // Where a block lies in the memory (the system block after the others).
    std::size_t BlockOffset(int block) const {
        return static_cast<std::size_t>(block == m_shape.systemBlock ? m_shape.blockCount : block) * m_shape.blockBytes;
    }
    bool InMemory(int block) const { return (block >= 0 && block < m_shape.blockCount) || block == m_shape.systemBlock; }
    std::size_t MemorySize() const { return BlockOffset(m_shape.blockCount) + (m_shape.systemBlock >= 0 ? m_shape.blockBytes : 0); }

    CardShape m_shape;
    CCardMemory m_memory; // the blocks; the block fields show it
    CMemoryFields m_fields{m_memory};
};

// The block goes to the card and is read back; the memory holds what the
// card holds.
template <auto WriteEntry, auto ReadEntry, auto LockEntry>
UnitWritten CStCardDlg::WriteAndReadBack(DeviceOp &op, const MemoryUnit &unit) {
    const QByteArray data = MemoryBytes(m_memory, unit.offset, unit.length);
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());
    const bool sent = [&] {
        if constexpr (LockEntry != nullptr) {
            if (unit.number == m_shape.systemBlock)
                return op.call<LockEntry>(CallLog::OnSuccess, kDev, bytes[m_shape.lockRegByte]);
        }
        return op.call<WriteEntry>(CallLog::OnSuccess, kDev, static_cast<unsigned char>(unit.number), bytes);
    }();
    if (!sent) return UnitWritten::Failed;
    const std::optional<QByteArray> held = ReadBlock<ReadEntry>(op, unit.number);
    if (!held) return UnitWritten::Failed;
    SetReadBytes(m_memory, unit.offset, *held);
    return *held == data ? UnitWritten::AsSent : UnitWritten::Otherwise;
}

// Every block in turn, then the system block the memory keeps; a failed read, or one that does not answer exactly
// one block, is reported as the read of that block and ends the operation,
// leaving the blocks read before it in their fields.
template <auto ReadEntry>
void CStCardDlg::OnReadAll() {
    DeviceOp op(Context());
    if (!op.started()) return;
    ClearBlocks();
    for (int block = 0; block < m_shape.blockCount; ++block) {
        const std::optional<QByteArray> data = ReadBlock<ReadEntry>(op, block);
        if (!data) return;
        SetReadBytes(m_memory, BlockOffset(block), *data);
    }
    if (m_shape.systemBlock >= 0) {
        const std::optional<QByteArray> data = ReadBlock<ReadEntry>(op, m_shape.systemBlock);
        if (!data) return;
        SetReadBytes(m_memory, BlockOffset(m_shape.systemBlock), *data);
    }
    op.succeed(MsgId::ReadDone);
}

template <auto ReadEntry>
std::optional<QByteArray> CStCardDlg::ReadBlock(DeviceOp &op, int block) {
    unsigned char data[reader::kAnswerBufferSize] = {};
    unsigned char length = 0;
    const QString what = MsgF(MsgId::ReadBlockError, block);
    if (!op.callReportedAs<ReadEntry>(what, kDev, static_cast<unsigned char>(block), data, &length))
        return std::nullopt;
    if (length != m_shape.blockBytes) {
        op.failWrongLength(what);
        return std::nullopt;
    }
    return QByteArray(reinterpret_cast<const char *>(data), length);
}

// The block chosen in the list, from its field whether or not the field is
// on view; a field that does not hold one block is refused before anything
// is sent.
template <auto WriteEntry, auto ReadEntry>
void CStCardDlg::OnWriteBlock() {
    DeviceOp op(Context());
    if (!op.started()) return;
    const int block = SelectedData(m_shape.blockList);
    if (block < 0 || block >= m_shape.blockCount) return;
    if (!BlockToWrite(block)) return;
    const QByteArray data = MemoryBytes(m_memory, BlockOffset(block), static_cast<std::size_t>(m_shape.blockBytes));
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());
    if (!op.call<WriteEntry>(kDev, static_cast<unsigned char>(block), bytes)) return;
    const std::optional<QByteArray> held = ReadBlock<ReadEntry>(op, block);
    if (!held) return;
    SetReadBytes(m_memory, BlockOffset(block), *held);
    ReportWritten(op, *held == data, MsgId::WriteDone);
}

// Locking cannot be undone, so the operator confirms it first. The chip
// only adds protection to what it had, so the register it holds afterwards
// is read back into the field.
template <auto LockEntry, auto ReadEntry>
void CStCardDlg::OnLock() {
    DeviceOp op(Context());
    if (!op.started()) return;
    const std::optional<unsigned char> lockReg = LockRegToWrite();
    if (!lockReg || !ConfirmLock()) return;
    if (!op.call<LockEntry>(kDev, *lockReg)) return;
    const std::optional<QByteArray> held = ReadBlock<ReadEntry>(op, m_shape.lockBlock);
    if (!held) return;
    const auto heldReg = static_cast<unsigned char>(held->at(m_shape.lockRegByte));
    Hex(m_shape.lockRegField)->SetBytes(&heldReg, stcard::kLockRegBytes);
    if (InMemory(m_shape.lockBlock)) SetReadBytes(m_memory, BlockOffset(m_shape.lockBlock), *held);
    ReportWritten(op, heldReg == *lockReg, MsgId::BlockLocked);
}
