#include "ui/panels/contact/CCpuCardDlg.h"

#include "app/ReaderDriver.h"
#include "ui/shell/DeviceOp.h"
#include "ui/shell/HexCodec.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ReaderSequences.h"

using namespace ids::cpu_card;

namespace {
constexpr int kBottomMargin = 50;
} // namespace

CCpuCardDlg::CCpuCardDlg(QWidget *parent)
    : CCardPanel(Template148(), parent),
      m_console(*this, {kCommand, kPickCommand, kResults, kClearResults}, QString::fromLatin1(kHistoryFile)) {}

void CCpuCardDlg::OnInitDialog() {
    MakeGroupFrame(kCardGroup);
    m_console.Init();
    SetScrollHeight(GroupFrames().front().Rect().bottom() + 1 + kBottomMargin);
}


void CCpuCardDlg::OnCommand(int id) {
    if (m_console.OnCommand(id)) return;
    if (id == kReset) OnReset();
    else if (id == kSend) m_console.Send<&CReaderDriver::smartcard_cos>(MsgId::Ok);
}

// The answer field is emptied before the card is powered, so a failed reset
// never leaves the previous card's answer on show.
void CCpuCardDlg::OnReset() {
    DeviceOp op(Context());
    if (!op.started()) return;
    SetDlgItemText(kAtr, QString());
    const std::optional<QByteArray> atr = reader::ResetContactCard(op);
    if (!atr) return;
    SetDlgItemText(kAtr, BytesToHex(*atr));
    op.succeed(MsgId::ResetDone);
}
