#include "ui/panels/iso14443a/CShc1102Dlg.h"

#include "app/ReaderDriver.h"
#include "platform/Host.h"
#include "ui/panels/iso14443a/MifareLogic.h"
#include "ui/shell/CHexEdit.h"
#include "ui/shell/CardMemoryBytes.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ReaderSequences.h"
#include "ui/shell/ShellContext.h"
#include "ui/shell/WholeBytes.h"

#include <QGroupBox>

#include <algorithm>
#include <cstdint>

using namespace ids::shc1102;

namespace {
// The field reset of this panel waits only after the protocol choice.
constexpr reader::FieldWaits kFieldWaits{0, 20, 0};
constexpr int kReadBufferSize = 1024;
constexpr int kFirstWritableBlock = 2;
constexpr int kLastFreeBlock = 7;
constexpr int kPasswordBlock = 8;
constexpr int kLastBlock = kBlocks - 1;
} // namespace

CShc1102Dlg::CShc1102Dlg(QWidget *parent) : CCardPanel(Template154(), parent), m_memory(kBlocks * kBlockSize) {}

void CShc1102Dlg::OnInitDialog() {
    FillCombo(kBlockList, mifare::NumberedItems(kFirstWritableBlock, kLastBlock - kFirstWritableBlock + 1));
    for (int b = 0; b < kBlocks; ++b) {
        Hex(BlockField(b))->SetByteLimit(kBlockSize);
        m_fields.Bind(Hex(BlockField(b)), static_cast<std::size_t>(b) * kBlockSize, kBlockSize);
    }
    Hex(kPassword)->SetByteLimit(kBlockSize);
    int frameBottom = 0;
    for (const QGroupBox *box : findChildren<QGroupBox *>())
        frameBottom = std::max(frameBottom, box->geometry().bottom() + 1);
    SetScrollHeight(frameBottom + 50);
}


void CShc1102Dlg::OnCommand(int id) {
    switch (id) {
    case kRequest: return OnRequest();
    case kReadCard: return OnReadCard();
    case kWriteBlock: return OnWriteBlock();
    default: return;
    }
}

// Nothing of the card is known any more: the block fields empty.
void CShc1102Dlg::ClearBlocks() { m_memory.setUnknown(0, m_memory.size()); }

// Field off, ISO 14443-A, field on, then one request for all cards; the
// reader selects the card itself at the first SHC1102 command.
bool CShc1102Dlg::Activate(DeviceOp &op) {
    if (!reader::ResetField(op, reader::Protocol::Iso14443A, kFieldWaits)) return false;
    uint16_t atq = 0;
    if (!op.call<&CReaderDriver::rf_request>(kDev, static_cast<unsigned char>(reader::Request::All), &atq))
        return false;
    const unsigned char bytes[2] = {static_cast<unsigned char>(atq & 0xFF), static_cast<unsigned char>(atq >> 8)};
    Hex(kAnswer)->SetBytes(bytes, 2);
    return true;
}

void CShc1102Dlg::OnRequest() {
    SetDlgItemText(kAnswer, QString());
    ClearBlocks();
    DeviceOp op(Context());
    if (!op.started() || !Activate(op)) return;
    op.succeed(MsgId::CardFound);
}

// Blocks 0..7 are read without the password; the rest only when the
// password field holds a whole password.
void CShc1102Dlg::OnReadCard() {
    DeviceOp op(Context());
    ClearBlocks();
    if (!op.started() || !PasswordHoldsWholeBytes() || !Activate(op)) return;
    if (!ReadBlocks(op, 0, kLastFreeBlock)) return;
    const std::optional<QByteArray> password = Password();
    if (!password) return;
    if (!Authenticate(op, *password)) return;
    if (!ReadBlocks(op, kLastFreeBlock + 1, kLastBlock)) return;
    op.succeed(MsgId::ReadDone);
}

bool CShc1102Dlg::ReadBlocks(DeviceOp &op, int first, int last) {
    for (int b = first; b <= last; ++b) {
        unsigned char data[kReadBufferSize] = {};
        unsigned char length = 0;
        if (!op.call<&CReaderDriver::rf_Shc1102_Read>(CallLog::LogOnly, kDev, static_cast<unsigned char>(b), data, &length))
            return false;
        m_memory.setRead(static_cast<std::size_t>(b) * kBlockSize, data, std::min<std::size_t>(length, kBlockSize));
    }
    return true;
}

void CShc1102Dlg::OnWriteBlock() {
    DeviceOp op(Context());
    if (!op.started()) return;
    const int block = SelectedData(kBlockList);
    if (block < kFirstWritableBlock || block > kLastBlock) return;
    if (block == kPasswordBlock &&
        platform::MessageBox(this, Msg(MsgId::ChangeKeyQuestion), QStringLiteral("Warning"),
                             platform::MB_OKCANCEL | platform::MB_ICONQUESTION) != platform::IDOK)
        return;
    const std::optional<QByteArray> typed = WholeFieldBytes(this, Hex(BlockField(block)));
    if (!typed || !PasswordHoldsWholeBytes()) return;
    if (!Activate(op)) return;
    // The field's bytes, zeros after them: what the memory holds for the block.
    const QByteArray data = MemoryBytes(m_memory, static_cast<std::size_t>(block) * kBlockSize, kBlockSize);
    const std::optional<QByteArray> password = Password();
    if (!password) {
        ReportRefusedInput(this, Msg(MsgId::EnterKey));
        return;
    }
    if (!Authenticate(op, *password)) return;
    if (!op.call<&CReaderDriver::rf_Shc1102_Write>(CallLog::LogOnly, kDev, static_cast<unsigned char>(block),
                                                   reinterpret_cast<const unsigned char *>(data.constData())))
        return;
    SetReadBytes(m_memory, static_cast<std::size_t>(block) * kBlockSize, data); // the card holds the block now
    op.succeed(MsgId::WriteDone);
}

// A password with an odd digit count is refused with a message: read as it
// stands, its last digit would become a byte of its own (1234567 would
// authenticate as 12345607).
bool CShc1102Dlg::PasswordHoldsWholeBytes() {
    return WholeFieldBytes(this, Hex(kPassword)).has_value();
}

// The password field's bytes when it holds exactly a whole password.
std::optional<QByteArray> CShc1102Dlg::Password() const {
    const QByteArray password = Hex(kPassword)->GetBytes();
    if (password.size() != kBlockSize) return std::nullopt;
    return password;
}

bool CShc1102Dlg::Authenticate(DeviceOp &op, const QByteArray &password) {
    // A failed authentication, read or write ends the operation; its log line is its only trace.
    return op.call<&CReaderDriver::rf_Shc1102_Auth>(CallLog::LogOnly, kDev,
                                                    reinterpret_cast<const unsigned char *>(password.constData()));
}
