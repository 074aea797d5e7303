#include "ui/panels/iso14443a/CUltraLightDlg.h"

#include "app/ReaderDriver.h"
#include "platform/Host.h"
#include "ui/panels/iso14443a/MifareLogic.h"
#include "ui/shell/CHexEdit.h"
#include "ui/shell/DeviceOp.h"
#include "ui/shell/ReaderSequences.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ShellContext.h"

#include <QGroupBox>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>

using namespace mifare;

using namespace ids::ultralight;

namespace {
// The field reset of this panel waits only after the protocol choice.
constexpr reader::FieldWaits kFieldWaits{0, 20, 0};
constexpr int kReadBufferSize = 1024;
constexpr int kPagesPerRead = 4;
constexpr int kReads = 4;
constexpr int kFirstWritablePage = 2;
constexpr int kLastPage = 15;
constexpr int kPages = kLastPage + 1;

const QColor kLockedText{255, 255, 0};
const QColor kLockedBackground{240, 0, 0};
} // namespace

CUltraLightDlg::CUltraLightDlg(QWidget *parent) : CCardPanel(Template143(), parent), m_memory(kPages * kPageSize) {}

void CUltraLightDlg::OnInitDialog() {
    FillCombo(kPageList, NumberedItems(kFirstWritablePage, kLastPage - kFirstWritablePage + 1));
    BindPageFields();
    ColourLockedPages();
    int frameBottom = 0;
    for (const QGroupBox *box : findChildren<QGroupBox *>())
        frameBottom = std::max(frameBottom, box->geometry().bottom() + 1);
    SetScrollHeight(frameBottom + 50);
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
    case kRequestAll: return FindCard(reader::Request::All, 2);
    case kRequestIdle: return FindCard(reader::Request::Idle, 1);
    case kHalt: return reader::RunHaltOperation(Context());
    case kReadCard: return OnReadCard();
    case kWritePage: return OnWritePage();
    default: return;
    }
}

// Each page field shows its page of the memory; page 2 is split into the
// serial number's last bytes and the lock bytes.
void CUltraLightDlg::BindPageFields() {
    for (int page = 0; page < kPages; ++page)
        if (page != 2) m_fields.Bind(Hex(PageField(page)), kPageSize * page, kPageSize);
    m_fields.Bind(Hex(kPage2Low), 2 * kPageSize, 2);
    m_fields.Bind(Hex(kPage2High), 2 * kPageSize + 2, 2);
}

// Nothing of the card is known any more: every page field empties.
void CUltraLightDlg::ClearPages() { m_memory.setUnknown(0, m_memory.size()); }

// Request all cards resets the field and chooses the protocol first, and
// tries twice; request idle cards asks once, without touching the field.
void CUltraLightDlg::FindCard(reader::Request request, int attempts) {
    SetDlgItemText(kSerial, QString());
    DeviceOp op(Context());
    if (!op.started()) return;
    const bool resetField = request == reader::Request::All;
    std::optional<QByteArray> serial;
    const bool found = reader::Attempt(attempts, [&] {
        if (resetField && !reader::ResetField(op, reader::Protocol::Iso14443A, kFieldWaits)) return false;
        serial = reader::RequestAndSelectUltraLight(op, request);
        return serial.has_value();
    });
    if (!found) return;
    ClearPages();
    Hex(kSerial)->SetBytes(*serial);
    op.succeed(MsgId::Ok);
}

void CUltraLightDlg::OnReadCard() {
    DeviceOp op(Context());
    if (!op.started()) return;
    ClearPages();
    for (int read = 0; read < kReads; ++read)
        if (!ReadAndShowPages(op, read)) return;
    op.succeed(MsgId::ReadDone);
}

// One read returns four pages from the page address given. A failure is
// reported as the read of that page group, not by the entry's name.
bool CUltraLightDlg::ReadAndShowPages(DeviceOp &op, int read) {
    unsigned char data[kReadBufferSize] = {};
    unsigned char length = 0;
    const auto address = static_cast<unsigned char>(kPagesPerRead * read);
    const QString what = MsgF(MsgId::ReadPageError, read);
    if (!op.callReportedAs<&CReaderDriver::rf_M1_read>(what, kDev, address, data, &length)) return false;
    if (length != kBlockSize) {
        op.failWrongLength(what);
        return false;
    }
    m_memory.setRead(static_cast<std::size_t>(kPagesPerRead * kPageSize * read), data, kBlockSize);
    return true;
}

void CUltraLightDlg::OnWritePage() {
    DeviceOp op(Context());
    if (!op.started()) return;
    const int page = SelectedData(kPageList);
    if (page < kFirstWritablePage || page > kLastPage) return;
    const std::size_t offset = static_cast<std::size_t>(kPageSize * page);
    const std::vector<uint8_t> data = m_memory.bytes(offset, kPageSize);
    if (!op.call<&CReaderDriver::rf_ul_write>(kDev, static_cast<unsigned char>(page), data.data())) return;
    m_memory.clearChanges(offset, kPageSize);
    op.succeed(MsgId::WriteDone);
}
