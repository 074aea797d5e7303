/*
 * The SR176 panel, built on CStCardDlg. The constructor gives the base the template and the card's
 * shape: the chip ID, lock register and block list fields, the block count and size, the lock
 * block and byte, and the writable range. Each button and WriteUnit call a base template
 * instantiated with the rf_sr176 driver entries.
 */
#include "ui/panels/iso14443b/CSr176Dlg.h"

#include "ui/panels/iso14443a/MifareLogic.h"
#include "ui/panels/iso14443b/StCardLogic.h"

using namespace ids::sr176;
using namespace stcard;

namespace {
constexpr int kBottomMargin = 50;
} // namespace

CSr176Dlg::CSr176Dlg(QWidget *parent)
    : CStCardDlg(Template144(),
                 {kChipId, kLockReg, kBlockList, kSr176Blocks, kSr176BlockBytes, kSr176LockBlock, kSr176LockByte,
                  kSr176FirstWritable, kSr176LastWritable},
                 parent) {}

void CSr176Dlg::OnInitDialog() {
    // The list runs from the first to the last writable block inclusive, so its count is last -
    // first + 1. For blocks 4 to 14 that gives 11 items.
    FillCombo(kBlockList, mifare::NumberedItems(kSr176FirstWritable, kSr176LastWritable - kSr176FirstWritable + 1));
    for (int block = 0; block < kSr176Blocks; ++block) Hex(BlockField(block))->SetByteLimit(kSr176BlockBytes);
    // This comes after the byte limits and before the image entry, so the fields are bound to
    // memory once they exist with their limits set.
    BindBlockFields();
    Hex(kLockReg)->SetByteLimit(kLockRegBytes);
    MakeGroupFrame(kFrame);
    AddImageEntry(kWriteChangedUnitsButton, MsgId::WriteChangedBlocks);
    SetScrollHeight(GetDlgItem(kFrame)->geometry().bottom() + 1 + kBottomMargin);
}


void CSr176Dlg::OnCommand(int id) {
    switch (id) {
    case kRequest: return OnRequest();
    case kRead: return OnReadAll<&CReaderDriver::rf_sr176_readblock>();
    case kWrite: return OnWriteBlock<&CReaderDriver::rf_sr176_writeblock, &CReaderDriver::rf_sr176_readblock>();
    case kLock: return OnLock<&CReaderDriver::rf_sr176_protectblock, &CReaderDriver::rf_sr176_readblock>();
    case kWriteChangedUnitsButton: return WriteChangedUnits(this, *this);
    default: return;
    }
}

UnitWritten CSr176Dlg::WriteUnit(DeviceOp &op, const MemoryUnit &unit) {
    return WriteAndReadBack<&CReaderDriver::rf_sr176_writeblock, &CReaderDriver::rf_sr176_readblock>(op, unit);
}
