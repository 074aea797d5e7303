#include "ui/settings/CTestDlg.h"

#include "app/ReaderDriver.h"
#include "ui/settings/T158_TestIds.h"
#include "ui/shell/CResultList.h"
#include "ui/shell/DeviceOp.h"
#include "ui/shell/HexCodec.h"

using namespace ids::test;

CTestDlg::CTestDlg(QWidget *parent) : CCardPanel(Template158(), parent) {}

void CTestDlg::OnInitDialog() {
    if (auto *results = Item<CResultList>(kResults)) results->EnableTips();
    SetScrollHeight(height());
}

void CTestDlg::OnCommand(int id) {
    if (id == kSend) Send();
    else if (id == kClear) ClearResults();
}

void CTestDlg::Send() {
    DeviceOp op(Context());
    if (!op.started()) return;
    const QByteArray data = HexToBytes(GetDlgItemText(kData));
    if (data.isEmpty()) return;
    const unsigned char crc = IsChecked(kCrc) ? 1 : 0;
    unsigned char response[256] = {};
    unsigned char length = 0;
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());
    if (!op.call<&CReaderDriver::rf_transceive>(kDev, crc, bytes, static_cast<int>(data.size()), response, &length))
        return;
    Item<CResultList>(kResults)->AddLine(BytesToHex(response, length));
    op.succeed(MsgId::Ok);
}

void CTestDlg::ClearResults() { Item<CResultList>(kResults)->ClearLines(); }
