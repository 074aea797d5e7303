#include "ui/panels/contact/CSamDlg.h"

#include "app/ReaderDriver.h"
#include "platform/Host.h"
#include "ui/panels/contact/DesInput.h"
#include "ui/shell/CHexEdit.h"
#include "ui/shell/DeviceOp.h"
#include "ui/shell/DriverEntry.h"
#include "ui/shell/HexCodec.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ReaderSequences.h"
#include "ui/shell/ShellContext.h"

using namespace ids::sam;

namespace {
constexpr int kBottomMargin = 50;
// Baud selectors of rf_init_sam.
constexpr unsigned char kSam9600 = 0;
constexpr unsigned char kSam38400 = 1;
} // namespace

CSamDlg::CSamDlg(int templateId, QWidget *parent)
    : CCardPanel(ids::sam::TemplateOfSize(templateId), parent),
      m_console(*this, {kCommand, kPickCommand, kResults, kClearResults}, QString::fromLatin1(kHistoryFile)) {}

void CSamDlg::OnInitDialog() {
    m_console.Init();
    MakeGroupFrame(kDesGroup);
    MakeGroupFrame(kSamGroup);
    CheckDlgButton(kBaud9600, true);
    Hex(kKey1)->SetByteLimit(des_input::kKeyPartBytes);
    Hex(kKey2)->SetByteLimit(des_input::kKeyPartBytes);
    Hex(kData)->SetByteLimit(des_input::kMaxDataBytes);
    SetScrollHeight(GroupFrames().back().Rect().bottom() + 1 + kBottomMargin);
}


void CSamDlg::OnCommand(int id) {
    if (m_console.OnCommand(id)) return;
    switch (id) {
    case kEncrypt: return OnDes(Direction::Encrypt);
    case kDecrypt: return OnDes(Direction::Decrypt);
    case kReset: return OnReset();
    case kSend: return m_console.Send<&CReaderDriver::rf_sam_cos>(MsgId::SendDone);
    default: return;
    }
}

// The rate chosen by the radios takes effect here only; Send leaves the
// SAM interface as the last Reset set it.
void CSamDlg::OnReset() {
    DeviceOp op(Context());
    if (!op.started()) return;
    SetDlgItemText(kAtr, QString());
    const unsigned char baud = IsChecked(kBaud9600) ? kSam9600 : kSam38400;
    if (!op.call<&CReaderDriver::rf_init_sam>(kDev, baud)) return;
    unsigned char atr[reader::kAnswerBufferSize] = {};
    unsigned char length = 0;
    if (!op.call<&CReaderDriver::rf_sam_rst>(kDev, atr, &length)) return;
    SetDlgItemText(kAtr, BytesToHex(atr, length));
    op.succeed(MsgId::ResetDone);
}

// Computed by the driver library on this computer: no port check, no log.
// The input was checked as the library checks it, so it does not fail; if
// it ever does, the result field keeps what it showed and the hint says so.
void CSamDlg::OnDes(Direction direction) {
    const des_input::DesInput in = des_input::Read(GetDlgItemText(kKey1), GetDlgItemText(kKey2), GetDlgItemText(kData));
    if (in.error) {
        ReportRefusedInput(this, Msg(*in.error), QStringLiteral("error"));
        return;
    }
    DeviceOp op(Context(), DeviceOp::NoPortCheck, DeviceOp::KeepLogAndHint);
    const bool encrypt = direction == Direction::Encrypt;
    if (encrypt ? !op.has<&CReaderDriver::des_encrypt>() : !op.has<&CReaderDriver::des_decrypt>()) return;
    QByteArray out(in.data.size(), '\0');
    auto *result = reinterpret_cast<unsigned char *>(out.data());
    const auto *data = reinterpret_cast<const unsigned char *>(in.data.constData());
    const auto *key = reinterpret_cast<const unsigned char *>(in.key.constData());
    const int dataLength = static_cast<int>(in.data.size());
    const int keyLength = static_cast<int>(in.key.size());
    const bool done =
        encrypt ? op.call<&CReaderDriver::des_encrypt>(CallLog::Never, result, data, dataLength, key, keyLength)
                : op.call<&CReaderDriver::des_decrypt>(CallLog::Never, result, data, dataLength, key, keyLength);
    if (!done) return;
    SetDlgItemText(kOutput, BytesToHex(out));
}
