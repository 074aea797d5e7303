#include "ui/panels/iso14443a/CUltraLightDlg.h"

#include "app/ReaderDriver.h"
#include "platform/Host.h"
#include "ui/panels/iso14443a/AnswerReport.h"
#include "ui/panels/iso14443a/MifareLogic.h"
#include "ui/shell/CHexEdit.h"
#include "ui/shell/DeviceOp.h"
#include "ui/shell/Messages.h"
#include "ui/shell/Reporting.h"

#include <QGroupBox>

#include <algorithm>
#include <cstdint>
#include <iterator>

using namespace mifare;

namespace {
constexpr int kSerial = 1079;
constexpr int kRequestAll = 1077;
constexpr int kRequestIdle = 1066;
constexpr int kHalt = 1063;
constexpr int kPageList = 1078;
constexpr int kReadCard = 1080;
constexpr int kWritePage = 1081;
constexpr int kPage0 = 1082;
constexpr int kPage1 = 1083;
constexpr int kPage2Low = 1084;  // page 2, bytes 0..1
constexpr int kPage2High = 1085; // page 2, bytes 2..3
constexpr int kPage3 = 1086;
constexpr int kLastPageField = 1098;
constexpr int kSerialLabel = 1133;
constexpr int kPageLabel = 1134;

constexpr int kDev = 0;
constexpr unsigned char kModeAll = 0x52;
constexpr unsigned char kModeIdle = 0x26;
constexpr unsigned char kProtocolTypeA = 0x41;
constexpr int kSerialBufferSize = 256;
constexpr int kReadBufferSize = 1024;
constexpr int kPagesPerRead = 4;
constexpr int kReads = 4;
constexpr int kFirstWritablePage = 2;
constexpr int kLastPage = 15;

constexpr int kMsgOk = 3;
constexpr int kMsgRead = 13;
constexpr int kMsgWritten = 15;
constexpr int kMsgReadPageError = 25;

// Field of a whole page: 1082 and 1083 for pages 0 and 1, 1083 + p from page 3 on
// (page 2 is shown in two halves).
int PageField(int page) { return page == 0 ? kPage0 : page == 1 ? kPage1 : 1083 + page; }

const char *const kCaptions[] = {
    "SN0.......SN6", "页地址", "寻卡.ALL", "读卡", "写卡", "寻卡.IDL", "休眠",
    "SN0.......SN6", "Page", "ReqALL", "Read Card", "Write Page", "ReqIDL", "Halt",
};
constexpr int kCaptionCount = 7;
static_assert(std::size(kCaptions) == 2 * kCaptionCount);

const QColor kLockedText{255, 255, 0};
const QColor kLockedBackground{240, 0, 0};
} // namespace

CUltraLightDlg::CUltraLightDlg(QWidget *parent) : CCardPanel(kTemplateId, parent) {}

void CUltraLightDlg::OnInitDialog() {
    FillCombo(kPageList, NumberedItems(kFirstWritablePage, kLastPage - kFirstWritablePage + 1));
    ApplyCaptions();
    ColourLockedPages();
    int frameBottom = 0;
    for (const QGroupBox *box : findChildren<QGroupBox *>())
        frameBottom = std::max(frameBottom, box->geometry().bottom() + 1);
    m_nScrollHeight = frameBottom + 50;
}

void CUltraLightDlg::ApplyCaptions() {
    const int ids[kCaptionCount] = {kSerialLabel, kPageLabel, kRequestAll, kReadCard,
                                    kWritePage, kRequestIdle, kHalt};
    for (int slot = 0; slot < kCaptionCount; ++slot)
        ApplyCaption(kCaptions, kCaptionCount, slot, {ids[slot]});
}

// The second half of page 2 (the lock bytes) and page 3 (one-time
// programmable) stand out in red: writing them cannot be undone.
void CUltraLightDlg::ColourLockedPages() {
    for (int id : {kPage2High, kPage3}) {
        QWidget *field = GetDlgItem(id);
        if (!field) continue;
        QPalette p = field->palette();
        p.setColor(QPalette::Text, kLockedText);
        p.setColor(QPalette::Base, kLockedBackground);
        field->setPalette(p);
    }
}

void CUltraLightDlg::OnCommand(int id) {
    switch (id) {
    case kRequestAll: return FindCard(kModeAll, 2);
    case kRequestIdle: return FindCard(kModeIdle, 1);
    case kHalt: return OnHalt();
    case kReadCard: return OnReadCard();
    case kWritePage: return OnWritePage();
    default: return;
    }
}

void CUltraLightDlg::ClearPages() {
    for (int id = kPage0; id <= kLastPageField; ++id) SetDlgItemText(id, QString());
}

// Request all cards resets the field and chooses the protocol first, and
// tries twice; request idle cards asks once, without touching the field.
void CUltraLightDlg::FindCard(unsigned char requestMode, int attempts) {
    SetDlgItemText(kSerial, QString());
    DeviceOp op;
    if (!op.started()) return;
    unsigned char serial[kSerialBufferSize] = {};
    unsigned char length = 0;
    const bool resetField = requestMode == kModeAll;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (TryFindCardOnce(op, requestMode, resetField, serial, length)) {
            ClearPages();
            Hex(kSerial)->SetBytes(serial, length);
            op.succeed(kMsgOk);
            return;
        }
    }
}

bool CUltraLightDlg::TryFindCardOnce(DeviceOp &op, unsigned char requestMode, bool resetField,
                                     unsigned char *serial, unsigned char &length) {
    CReaderDriver &drv = TheDriver();
    if (resetField) {
        if (!op.call("rf_antenna_sta", drv.rf_antenna_sta(kDev, 0))) return false;
        if (!op.call("rf_init_type", drv.rf_init_type(kDev, kProtocolTypeA))) return false;
        platform::Sleep(20);
        if (!op.call("rf_antenna_sta", drv.rf_antenna_sta(kDev, 1))) return false;
    }
    uint16_t atq = 0;
    if (!op.call("rf_request", drv.rf_request(kDev, requestMode, &atq))) return false;
    length = 0;
    return op.call("rf_ul_select", drv.rf_ul_select(kDev, serial, &length));
}

void CUltraLightDlg::OnHalt() {
    DeviceOp op;
    if (!op.started()) return;
    if (!op.call("rf_halt", TheDriver().rf_halt(kDev))) return;
    op.succeed(kMsgOk);
}

void CUltraLightDlg::OnReadCard() {
    DeviceOp op;
    if (!op.started()) return;
    ClearPages();
    for (int read = 0; read < kReads; ++read)
        if (!ReadAndShowPages(read)) return;
    op.succeed(kMsgRead);
}

// One read returns four pages from the page address given.
bool CUltraLightDlg::ReadAndShowPages(int read) {
    unsigned char data[kReadBufferSize] = {};
    unsigned char length = 0;
    const auto address = static_cast<unsigned char>(kPagesPerRead * read);
    const int status = TheDriver().rf_M1_read(kDev, address, data, &length);
    AddLogLine("rf_M1_read", status);
    const QString what = MsgF(kMsgReadPageError, read);
    if (status != 0) {
        ReportCallResult(status, what.toUtf8().constData());
        return false;
    }
    if (length != kBlockSize) {
        ReportWrongAnswerLength(what);
        return false;
    }
    ShowPages(read, data);
    return true;
}

void CUltraLightDlg::ShowPages(int read, const unsigned char *data) {
    if (read == 0) {
        Hex(kPage0)->SetBytes(data, 4);
        Hex(kPage1)->SetBytes(data + 4, 4);
        Hex(kPage2Low)->SetBytes(data + 8, 2);
        Hex(kPage2High)->SetBytes(data + 10, 2);
        Hex(kPage3)->SetBytes(data + 12, 4);
        return;
    }
    for (int i = 0; i < kPagesPerRead; ++i)
        Hex(PageField(kPagesPerRead * read + i))->SetBytes(data + kPageSize * i, kPageSize);
}

void CUltraLightDlg::OnWritePage() {
    DeviceOp op;
    if (!op.started()) return;
    const int page = SelectedData(kPageList);
    if (page < kFirstWritablePage || page > kLastPage) return;
    const QByteArray data = ComposePageToWrite(page);
    const int status = TheDriver().rf_ul_write(kDev, static_cast<unsigned char>(page),
                                               reinterpret_cast<const unsigned char *>(data.constData()));
    if (!op.call("rf_ul_write", status)) return;
    op.succeed(kMsgWritten);
}

QByteArray CUltraLightDlg::ComposePageToWrite(int page) const {
    if (page == 2) return ComposeSplitPage(Hex(kPage2Low)->GetBytes(), Hex(kPage2High)->GetBytes());
    return ComposePage(Hex(PageField(page))->GetBytes());
}
