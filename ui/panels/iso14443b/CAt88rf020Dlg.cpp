/*
 * Drives the AT88RF020 card from the panel. Each button handler opens a DeviceOp on the shell
 * context and returns if it did not start. It then calls a reader driver entry and reports the
 * outcome through the op. The page fields are bound to m_memory through m_fields: reads land in
 * memory through SetReadBytes, and writes take their bytes from memory through MemoryBytes. Lock
 * and Count share ChangeAndReadBack, and the ChangedUnitsWriter overrides let the shell's
 * changed-pages write list, confirm and write the pages one at a time.
 */
#include "ui/panels/iso14443b/CAt88rf020Dlg.h"

#include "app/ReaderDriver.h"
#include "platform/Host.h"
#include "ui/panels/iso14443b/At88rf020Logic.h"
#include "ui/shell/CHexEdit.h"
#include "ui/shell/CardMemoryBytes.h"
#include "ui/shell/ConfirmPermanent.h"
#include "ui/shell/DriverEntry.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ReaderSequences.h"
#include "ui/shell/WholeBytes.h"
#include "ui/shell/ShellContext.h"

#include <QGroupBox>

using namespace ids::at88rf020;

namespace {
constexpr int kAttempts = 2;
// The answer is checked to be this many bytes. Byte 0 is skipped, and the PUPI is the 4 bytes
// after it.
constexpr int kAnswerLength = 12;  // the answer to request; bytes 1 to 4 are the PUPI
constexpr int kPupiOffset = 1;
constexpr int kPupiSize = 4;
constexpr int kLockPage = 0;       // the lock bytes live in page 0
constexpr int kCounterPage = 2;    // the counter and its signature live in page 2
constexpr int kScrollMargin = 50;

// The pointer is only valid while bytes lives. Every caller passes a local array that outlives the
// driver call.
const unsigned char *Data(const QByteArray &bytes) { return reinterpret_cast<const unsigned char *>(bytes.constData()); }
} // namespace

CAt88rf020Dlg::CAt88rf020Dlg(int templateId, QWidget *parent)
    : CCardPanel(ids::at88rf020::TemplateOfSize(templateId), parent), m_memory(kPages * kPageSize) {}

namespace {
// Byte offset of a page in m_memory. With 8-byte pages, page 5 starts at 40.
std::size_t PageOffset(int page) { return static_cast<std::size_t>(page) * kPageSize; }
} // namespace

void CAt88rf020Dlg::OnInitDialog() {
    std::vector<std::pair<QString, int>> items;
    // Each item's text and data are both the page number, so SelectedData(kPageList) later yields
    // the page itself.
    for (int p : at88rf020::PagesWritable()) items.emplace_back(QString::number(p), p);
    FillCombo(kPageList, items);
    for (int p = 0; p < kPages; ++p)
        SetDlgItemText(kPageNumberLabel0 + p, QString::fromUtf8(CaptionText(kPageNumberCaption, Language())).arg(p));
    for (int p = 0; p < kPages; ++p)
        for (const at88rf020::PagePart &part : at88rf020::PartsOf(p)) {
            Hex(part.field)->SetByteLimit(part.length);
            // Each part is bound at its page offset plus its own offset. For example, page 2's two
            // counter bytes sit at 16 + 6 = 22.
            m_fields.Bind(Hex(part.field), PageOffset(p) + part.offset, part.length);
        }
    Hex(kPassword)->SetByteLimit(kPasswordSize);
    Hex(kLockBytes)->SetByteLimit(kLockSize);
    Hex(kSignature)->SetByteLimit(kSignatureSize);
    // The scroll height reaches 50 pixels below the pages group.
    SetScrollHeight(GetDlgItem(kPagesGroup)->geometry().bottom() + 1 + kScrollMargin);
    AddImageEntry(kWriteChangedUnitsButton, MsgId::WriteChangedPages);
}


void CAt88rf020Dlg::OnCommand(int id) {
    switch (id) {
    case kReqB: return OnReqB();
    case kCheck: return OnCheck();
    case kLock: return OnLock();
    case kCount: return OnCount();
    case kReadCard: return OnReadCard();
    case kWriteCard: return OnWriteCard();
    case kDeselect: return OnDeselect();
    // WriteChangedUnits calls back into WritableUnits, ConfirmUnits and WriteUnit below.
    case kWriteChangedUnitsButton: return WriteChangedUnits(this, *this);
    default: return;
    }
}

void CAt88rf020Dlg::ForgetPages(const std::vector<int> &pages) {
    // Marks each page's 8 bytes unknown in m_memory, which empties the bound fields.
    for (int page : pages) m_memory.setUnknown(PageOffset(page), kPageSize);
}

void CAt88rf020Dlg::ShowPage(int page, const QByteArray &bytes) { SetReadBytes(m_memory, PageOffset(page), bytes); }

std::optional<QByteArray> CAt88rf020Dlg::ExactBytes(int field, int size, MsgId askFor) {
    // An odd digit count is turned away first. After that the count must match exactly: for
    // example, 7 bytes where 8 are wanted brings up the askFor message.
    if (!WholeFieldBytes(this, Hex(field))) return std::nullopt;
    if (Hex(field)->GetByteCount() != size) {
        ReportRefusedInput(this, Msg(askFor));
        return std::nullopt;
    }
    return Hex(field)->GetBytes().left(size);
}

std::optional<QByteArray> CAt88rf020Dlg::ReadPage(DeviceOp &op, int page, const QString &reportName) {
    // length starts at 0, so a call that succeeds but fills in no length fails the check below.
    unsigned char data[reader::kAnswerBufferSize] = {};
    unsigned char length = 0;
    if (!op.callReportedAs<&CReaderDriver::rf_at020_read>(reportName, kDev, static_cast<unsigned char>(page), data,
                                                          &length))
        return std::nullopt;
    // Any answer length other than one page counts as a failure and is reported under reportName.
    if (length != kPageSize) {
        op.failWrongLength(reportName);
        return std::nullopt;
    }
    return QByteArray(reinterpret_cast<const char *>(data), kPageSize);
}

// Field off, the AT88RF020 protocol, field on, then the request; the answer
// must be the whole 12 bytes.
bool CAt88rf020Dlg::RequestOnce(DeviceOp &op) {
    if (!reader::ResetField(op, reader::Protocol::At88rf020)) return false;
    const std::optional<QByteArray> answer = reader::RequestTypeB(op, kAnswerLength);
    if (!answer) return false;
    Hex(kPupi)->SetBytes(answer->mid(kPupiOffset, kPupiSize));
    return true;
}

void CAt88rf020Dlg::OnReqB() {
    // The pages are forgotten before the op even starts, so the previous card's data is gone
    // whether or not a card answers.
    ForgetPages(at88rf020::PagesRead());
    DeviceOp op(Context());
    if (!op.started()) return;
    // RequestOnce is handed to reader::Attempt with kAttempts (2). Each call resets the field
    // again. If Attempt reports failure, the PUPI field is emptied.
    if (!reader::Attempt(kAttempts, [&] { return RequestOnce(op); })) {
        SetDlgItemText(kPupi, QString());
        return;
    }
    GetDlgItem(kPassword)->setFocus();
    op.succeed(MsgId::CardFound);
}

void CAt88rf020Dlg::OnCheck() {
    DeviceOp op(Context());
    if (!op.started()) return;
    const std::optional<QByteArray> password = ExactBytes(kPassword, kPasswordSize, MsgId::Key8Bytes);
    if (!password) return;
    if (!op.call<&CReaderDriver::rf_at020_check>(kDev, Data(*password))) return;
    op.succeed(MsgId::Authenticated);
}

void CAt88rf020Dlg::OnLock() {
    // Lock changes page 0. Its Change carries LockBitsQuestion, so the operator must confirm
    // before anything is sent.
    ChangeAndReadBack({kLockPage, kLockBytes, kLockSize, MsgId::Lock4Bytes, MsgId::Locked, MsgId::LockBitsQuestion},
                      [](DeviceOp &op, const QByteArray &lock) {
                          return op.call<&CReaderDriver::rf_at020_lock>(kDev, Data(lock));
                      });
}

void CAt88rf020Dlg::OnCount() {
    // Count changes the counter page, 2. It has no question, so the signature goes out as soon as
    // it holds the right byte count.
    ChangeAndReadBack({kCounterPage, kSignature, kSignatureSize, MsgId::Signature6Bytes, MsgId::Counted},
                      [](DeviceOp &op, const QByteArray &signature) {
                          return op.call<&CReaderDriver::rf_at020_count>(kDev, Data(signature));
                      });
}

// command is a plain function pointer, which is why the Lock and Count lambdas capture nothing.
void CAt88rf020Dlg::ChangeAndReadBack(const Change &c, bool (*command)(DeviceOp &, const QByteArray &)) {
    const int page = c.page;
    DeviceOp op(Context());
    if (!op.started()) return;
    // The page is forgotten before the input is checked. A refused argument or a declined question
    // therefore still leaves that page's fields empty.
    ForgetPages({page});
    const std::optional<QByteArray> bytes = ExactBytes(c.field, c.size, c.askFor);
    if (!bytes) return;
    if (c.question && !ConfirmPermanent(this, Msg(*c.question))) return;
    if (!command(op, *bytes)) return;
    const std::optional<QByteArray> read =
        ReadPage(op, page, QString::fromLatin1(kDriverEntryName<&CReaderDriver::rf_at020_read>));
    if (!read) return;
    ShowPage(page, *read);
    op.succeed(c.done);
}

// Page 3 is skipped; a failed page ends the read, the pages before it stay shown.
void CAt88rf020Dlg::OnReadCard() {
    DeviceOp op(Context());
    if (!op.started()) return;
    // When page k fails, pages read before it stay shown, and k and the pages after it stay empty.
    ForgetPages(at88rf020::PagesRead());
    for (int page : at88rf020::PagesRead()) {
        const std::optional<QByteArray> bytes = ReadPage(op, page, MsgF(MsgId::ReadPageError, page));
        if (!bytes) return;
        ShowPage(page, *bytes);
    }
    op.succeed(MsgId::ReadDone);
}

void CAt88rf020Dlg::OnWriteCard() {
    DeviceOp op(Context());
    if (!op.started()) return;
    const int page = SelectedData(kPageList);
    // The bytes are taken from m_memory, not from the fields. This check makes sure every part of
    // the page holds whole bytes before anything is sent.
    if (!PageFieldsHoldWholeBytes(page)) return;
    if (page == kPasswordPage && !ConfirmPermanent(this, Msg(MsgId::PasswordPageQuestion))) return;
    const QByteArray data = MemoryBytes(m_memory, PageOffset(page), kPageSize);
    if (!op.call<&CReaderDriver::rf_at020_write>(kDev, static_cast<unsigned char>(page), Data(data))) return;
    // After a successful write, the memory is marked as read with the sent bytes.
    SetReadBytes(m_memory, PageOffset(page), data); // the card holds the page now
    op.succeed(MsgId::WriteDone);
}

std::vector<MemoryUnit> CAt88rf020Dlg::WritableUnits() const {
    std::vector<MemoryUnit> units;
    for (int page : at88rf020::PagesWritable()) units.push_back({page, PageOffset(page), kPageSize});
    return units;
}

bool CAt88rf020Dlg::ConfirmUnits(const std::vector<MemoryUnit> &units) {
    // One question covers the whole batch when it includes the password page. Declining it stops
    // the batch; without that page the batch goes ahead.
    for (const MemoryUnit &unit : units)
        if (unit.number == kPasswordPage) return ConfirmPermanent(this, Msg(MsgId::PasswordPageQuestion));
    return true;
}

UnitWritten CAt88rf020Dlg::WriteUnit(DeviceOp &op, const MemoryUnit &unit) {
    const QByteArray data = MemoryBytes(m_memory, unit.offset, unit.length);
    if (!op.call<&CReaderDriver::rf_at020_write>(CallLog::OnSuccess, kDev, static_cast<unsigned char>(unit.number),
                                                 Data(data)))
        return UnitWritten::Failed;
    // As in OnWriteCard, the sent bytes become the known card content. The page is not read back.
    SetReadBytes(m_memory, unit.offset, data); // the card holds the page now
    return UnitWritten::AsSent;
}

// A page is written from its fields; one with an odd digit count is refused
// rather than written with its last digit as a byte of its own.
bool CAt88rf020Dlg::PageFieldsHoldWholeBytes(int page) {
    // Every part of the page must pass. For page 2, that means both the 6-byte and the 2-byte
    // field.
    for (const at88rf020::PagePart &part : at88rf020::PartsOf(page))
        if (!WholeFieldBytes(this, Hex(part.field))) return false;
    return true;
}

void CAt88rf020Dlg::OnDeselect() {
    DeviceOp op(Context());
    if (!op.started()) return;
    if (!op.call<&CReaderDriver::rf_at020_deselect>(kDev)) return;
    op.succeed(MsgId::Deselected);
}
