// CStCardDlg: what the SR176 and SRIX4K panels share. Both find the card
// with the ST select, read every block into its field, write the block
// chosen in a list and write the lock register after a question; they
// differ in block count and size and in the driver entries they use.
#pragma once

#include "app/ReaderDriver.h"
#include "ui/shell/CCardPanel.h"
#include "ui/shell/CHexEdit.h"
#include "ui/shell/DeviceOp.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ReaderSequences.h"

#include <optional>

class CStCardDlg : public CCardPanel {
    Q_OBJECT
protected:
    struct CardShape {
        int chipIdField;
        int lockRegField;
        int blockList;
        int blockCount;
        int blockBytes;
    };
    CStCardDlg(int templateId, const CardShape &shape, QWidget *parent);

    // The field that shows block n.
    virtual int BlockField(int block) const = 0;

    void ClearBlocks();
    // Two attempts of the ST select; the chip ID shown and the blocks
    // emptied on success.
    void OnRequest();
    template <auto ReadEntry>
    void OnReadAll();
    template <auto WriteEntry>
    void OnWriteBlock();
    template <auto LockEntry>
    void OnLock();

private:
    std::optional<QByteArray> BlockToWrite(int block);
    std::optional<unsigned char> LockRegToWrite();
    bool ConfirmLock();

    CardShape m_shape;
};

// Every block in turn; a failed read, or one that does not answer exactly
// one block, is reported as the read of that block and ends the operation,
// leaving the blocks read before it in their fields.
template <auto ReadEntry>
void CStCardDlg::OnReadAll() {
    DeviceOp op;
    if (!op.started()) return;
    ClearBlocks();
    for (int block = 0; block < m_shape.blockCount; ++block) {
        unsigned char data[reader::kAnswerBufferSize] = {};
        unsigned char length = 0;
        const QString what = MsgF(MsgId::ReadBlockError, block);
        if (!op.callReportedAs<ReadEntry>(what, kDev, static_cast<unsigned char>(block), data, &length)) return;
        if (length != m_shape.blockBytes) {
            op.failWrongLength(what);
            return;
        }
        Hex(BlockField(block))->SetBytes(data, length);
    }
    op.succeed(MsgId::ReadDone);
}

// The block chosen in the list, from its field whether or not the field is
// on view; a field that does not hold one block is refused before anything
// is sent.
template <auto WriteEntry>
void CStCardDlg::OnWriteBlock() {
    DeviceOp op;
    if (!op.started()) return;
    const int block = SelectedData(m_shape.blockList);
    if (block < 0 || block >= m_shape.blockCount) return;
    const std::optional<QByteArray> data = BlockToWrite(block);
    if (!data) return;
    const auto *bytes = reinterpret_cast<const unsigned char *>(data->constData());
    if (!op.call<WriteEntry>(kDev, static_cast<unsigned char>(block), bytes)) return;
    op.succeed(MsgId::WriteDone);
}

// Locking cannot be undone, so the operator confirms it first.
template <auto LockEntry>
void CStCardDlg::OnLock() {
    DeviceOp op;
    if (!op.started()) return;
    const std::optional<unsigned char> lockReg = LockRegToWrite();
    if (!lockReg || !ConfirmLock()) return;
    if (!op.call<LockEntry>(kDev, *lockReg)) return;
    op.succeed(MsgId::BlockLocked);
}
