#include "ui/settings/CTestDlg.h"

#include "app/ReaderDriver.h"
#include "ui/shell/CResultList.h"
#include "ui/shell/DeviceOp.h"
#include "ui/shell/HexCodec.h"

namespace {
enum : int {
    IDC_RESULTS = 1062,
    IDC_CLEAR = 1068,
    IDC_SEND = 1241,
    IDC_CRC = 1243,
    IDC_DATA = 1244,
};
} // namespace

CTestDlg::CTestDlg(QWidget *parent) : CCardPanel(158, parent) {}

void CTestDlg::OnInitDialog() {
    if (auto *results = Item<CResultList>(IDC_RESULTS)) results->EnableTips();
    m_nScrollHeight = height();
}

void CTestDlg::OnCommand(int id) {
    if (id == IDC_SEND) Send();
    else if (id == IDC_CLEAR) ClearResults();
}

void CTestDlg::Send() {
    DeviceOp op;
    if (!op.started()) return;
    const QByteArray data = HexToBytes(GetDlgItemText(IDC_DATA));
    if (data.isEmpty()) return;
    const unsigned char crc = IsChecked(IDC_CRC) ? 1 : 0;
    unsigned char response[256] = {};
    unsigned char length = 0;
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());
    if (!op.call<&CReaderDriver::rf_transceive>(kDev, crc, bytes, static_cast<int>(data.size()), response, &length))
        return;
    Item<CResultList>(IDC_RESULTS)->AddLine(BytesToHex(response, length));
    op.succeed(MsgId::Ok);
}

void CTestDlg::ClearResults() { Item<CResultList>(IDC_RESULTS)->ClearLines(); }
