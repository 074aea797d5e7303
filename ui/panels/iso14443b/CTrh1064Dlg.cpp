#include "ui/panels/iso14443b/CTrh1064Dlg.h"

#include "app/ReaderDriver.h"
#include "platform/Host.h"
#include "ui/panels/iso14443b/Trh1064Logic.h"
#include "ui/shell/CDisplayOnlyFilter.h"
#include "ui/shell/CHexEdit.h"
#include "ui/shell/CardMemoryBytes.h"
#include "ui/shell/ConfirmPermanent.h"
#include "ui/shell/HexCodec.h"
#include "ui/shell/DriverEntry.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ReaderSequences.h"
#include "ui/shell/WholeBytes.h"
#include "ui/shell/ShellContext.h"

#include <algorithm>

using namespace ids::trh1064;

namespace {
constexpr int kAttempts = 2;
constexpr int kConfigByte = kFieldSize - 1; // the last byte of page 0
constexpr int kScrollMargin = 50;            // below the lowest control, as the other panels keep

const unsigned char *Data(const QByteArray &bytes) { return reinterpret_cast<const unsigned char *>(bytes.constData()); }

// The pages lie one after the other in the panel's memory.
std::size_t PageOffset(int page) {
    std::size_t offset = 0;
    for (int p = 0; p < page; ++p) offset += static_cast<std::size_t>(trh1064::SizeOf(p));
    return offset;
}

void AskFor(CCardPanel *panel, MsgId message) {
    panel->Context().ReportRefusedInput(panel, panel->Context().Msg(message));
}
} // namespace

CTrh1064Dlg::CTrh1064Dlg(QWidget *parent) : CCardPanel(Template159(), parent), m_memory(PageOffset(kPages)) {
    // This panel lets the view's background show through instead of tiling its own.
    SetTileBackground(false);
}

void CTrh1064Dlg::OnInitDialog() {
    std::vector<std::pair<QString, int>> pages;
    for (int p = 0; p < kPages; ++p) pages.emplace_back(QString::fromUtf8(CaptionText(kPageItemCaption, Language())).arg(p), p);
    FillCombo(kPageList, pages);
    for (int field : {kSerial, kKey, kPage0, kPage1Row0, kPage1Row1, kPage1Row2, kPage1Row3, kPage1Row4, kPage2, kPage3})
        Hex(field)->SetByteLimit(kFieldSize);
    for (int page = 0; page < kPages; ++page) {
        const std::vector<int> fields = trh1064::FieldsOf(page);
        for (std::size_t i = 0; i < fields.size(); ++i)
            m_fields.Bind(Hex(fields[i]), PageOffset(page) + i * kFieldSize, kFieldSize);
    }
    // The access rights are the card's: the operator cannot tick them.
    auto *filter = new CDisplayOnlyFilter(this);
    for (int box : kAccessBoxes) GetDlgItem(box)->installEventFilter(filter);
    SetScrollHeight(LowestControlEdge() + kScrollMargin);
    AddImageEntry(kWriteChangedUnitsButton, MsgId::WriteChangedPages);
}

// On a small screen the host view scrolls the panel down to its lowest
// control (page 3 and its access rights), drawn frames included.
int CTrh1064Dlg::LowestControlEdge() const {
    int bottom = 0;
    for (const QWidget *control : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        bottom = std::max(bottom, control->geometry().bottom() + 1);
    for (const CGroupFrame &frame : GroupFrames()) bottom = std::max(bottom, frame.Rect().bottom() + 1);
    return bottom;
}


void CTrh1064Dlg::OnCommand(int id) {
    switch (id) {
    case kSearchCard: return OnSearchCard();
    case kAuthenticate: return OnAuthenticate();
    case kRead: return OnRead();
    case kWrite: return OnWrite();
    case kWriteChangedUnitsButton: return WriteChangedUnits(this, *this);
    default: return;
    }
}

// Emptying page 0 also forgets the access rights read from it.
void CTrh1064Dlg::EmptyPage(int page) {
    m_memory.setUnknown(PageOffset(page), static_cast<std::size_t>(trh1064::SizeOf(page)));
    if (page == 0)
        for (int box : kAccessBoxes) CheckDlgButton(box, false);
}

void CTrh1064Dlg::ShowAccessRights(unsigned char config) {
    const std::vector<int> checked = trh1064::CheckedAccessBoxes(config);
    for (int box : kAccessBoxes) CheckDlgButton(box, std::find(checked.begin(), checked.end(), box) != checked.end());
}

void CTrh1064Dlg::ShowPage(int page, const QByteArray &bytes) {
    SetReadBytes(m_memory, PageOffset(page), bytes);
    if (page == 0) ShowAccessRights(static_cast<unsigned char>(bytes[kConfigByte]));
}

// Field off, type B, field on (these retried once), then one request: its
// first 8 bytes are the serial number.
void CTrh1064Dlg::OnSearchCard() {
    m_memory.setUnknown(0, m_memory.size());
    DeviceOp op(Context());
    if (!op.started()) return;
    const bool fieldReady =
        reader::Attempt(kAttempts, [&] { return reader::ResetField(op, reader::Protocol::Iso14443B); });
    std::optional<QByteArray> answer;
    if (fieldReady) answer = reader::RequestTypeB(op);
    if (answer && answer->size() < kFieldSize) {
        op.failWrongLength(QString::fromLatin1(kDriverEntryName<&CReaderDriver::rf_atqb>));
        answer.reset();
    }
    if (!answer) {
        SetDlgItemText(kSerial, QString());
        return;
    }
    Hex(kSerial)->SetBytes(answer->left(kFieldSize));
    op.succeed(MsgId::CardFound);
}

// Authenticate, Read and Write act on the card found before and leave the
// port check to the driver.
void CTrh1064Dlg::OnAuthenticate() {
    DeviceOp op(Context(), DeviceOp::NoPortCheck, DeviceOp::KeepLog);
    if (Hex(kKey)->GetByteCount() != kFieldSize) return AskFor(this, MsgId::Key8Bytes);
    const QByteArray key = Hex(kKey)->GetBytes().left(kFieldSize);
    if (!op.call<&CReaderDriver::rf_thr1064_check>(kDev, Data(key))) return;
    op.succeed(MsgId::Authenticated);
}

// A failed read empties the page asked for; an answer of another size than
// the page's is reported and shows nothing.
void CTrh1064Dlg::OnRead() {
    DeviceOp op(Context(), DeviceOp::NoPortCheck, DeviceOp::KeepLog);
    const int page = SelectedData(kPageList);
    unsigned char data[reader::kAnswerBufferSize] = {};
    unsigned char length = 0;
    if (!op.call<&CReaderDriver::rf_thr1064_read>(kDev, static_cast<unsigned char>(page), data, &length)) {
        EmptyPage(page);
        return;
    }
    if (length != trh1064::SizeOf(page)) {
        op.failWrongLength(QString::fromLatin1(kDriverEntryName<&CReaderDriver::rf_thr1064_read>));
        return;
    }
    ShowPage(page, QByteArray(reinterpret_cast<const char *>(data), length));
    op.succeed(MsgId::Ok);
}

std::optional<QByteArray> CTrh1064Dlg::PageData(int page) {
    int whole = 0;
    for (int field : trh1064::FieldsOf(page)) {
        if (!WholeFieldBytes(this, Hex(field))) return std::nullopt;
        const int count = Hex(field)->GetByteCount();
        whole += count;
    }
    if (whole != trh1064::SizeOf(page)) {
        AskFor(this, trh1064::SizeMessageOf(page));
        return std::nullopt;
    }
    // Every field holds its whole share of the page: the memory holds what they show.
    return MemoryBytes(m_memory, PageOffset(page), static_cast<std::size_t>(trh1064::SizeOf(page)));
}

// The configuration byte's bits are fuses: a page 0 write sets those it
// carries for good and takes away the rights they name. A write that sets
// none changes nothing and asks nothing.
bool CTrh1064Dlg::ConfirmConfigBits(int page, const QByteArray &data) {
    if (page != 0 || data.size() <= kConfigByte || data[kConfigByte] == 0) return true;
    return ConfirmPermanent(this, Msg(MsgId::ConfigBitsQuestion).arg(BytesToHex(data.mid(kConfigByte, 1))));
}

void CTrh1064Dlg::OnWrite() {
    DeviceOp op(Context(), DeviceOp::NoPortCheck, DeviceOp::KeepLog);
    const int page = SelectedData(kPageList);
    const std::optional<QByteArray> data = PageData(page);
    if (!data || !ConfirmConfigBits(page, *data)) return;
    if (!op.call<&CReaderDriver::rf_thr1064_write>(kDev, static_cast<unsigned char>(page), Data(*data),
                                                   static_cast<int>(data->size())))
        return;
    SetReadBytes(m_memory, PageOffset(page), *data); // the card holds the page now
    op.succeed(MsgId::Ok);
}

std::vector<MemoryUnit> CTrh1064Dlg::WritableUnits() const {
    std::vector<MemoryUnit> units;
    for (int page = 0; page < kPages; ++page)
        units.push_back({page, PageOffset(page), static_cast<std::size_t>(trh1064::SizeOf(page))});
    return units;
}

bool CTrh1064Dlg::ConfirmUnits(const std::vector<MemoryUnit> &units) {
    for (const MemoryUnit &unit : units)
        if (unit.number == 0) return ConfirmConfigBits(0, MemoryBytes(m_memory, unit.offset, unit.length));
    return true;
}

UnitWritten CTrh1064Dlg::WriteUnit(DeviceOp &op, const MemoryUnit &unit) {
    const QByteArray data = MemoryBytes(m_memory, unit.offset, unit.length);
    if (!op.call<&CReaderDriver::rf_thr1064_write>(CallLog::OnSuccess, kDev, static_cast<unsigned char>(unit.number),
                                                   Data(data), static_cast<int>(data.size())))
        return UnitWritten::Failed;
    SetReadBytes(m_memory, unit.offset, data); // the card holds the page now
    return UnitWritten::AsSent;
}
