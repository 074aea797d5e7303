#include "ui/panels/iso15693/CIso15693Dlg.h"

#include "app/ReaderDriver.h"
#include "platform/Host.h"
#include "ui/panels/iso15693/MemoryPages.h"
#include "ui/shell/CHexEdit.h"
#include "ui/shell/CHexView.h"
#include "ui/shell/CardMemoryBytes.h"
#include "ui/shell/ConfirmPermanent.h"
#include "ui/shell/DeviceOp.h"
#include "ui/shell/Messages.h"
#include "ui/shell/PartialWrite.h"
#include "ui/shell/ReaderSequences.h"
#include "ui/shell/ShellContext.h"
#include "ui/shell/WholeBytes.h"

#include <QComboBox>
#include <QScrollBar>
#include <QStringList>

#include <algorithm>

using namespace ids::iso15693;
using namespace iso15693;

namespace {
constexpr int kAnswerSize = 256;
// System information: DSFID and AFI bytes, and the shortest answer holding both.
constexpr int kDsfidByte = 9;
constexpr int kAfiByte = 10;
constexpr int kSystemInformationMinimum = 12;
// The panel is taller than its template by this much.
constexpr int kExtraHeight = 80;

unsigned char Byte(int n) { return static_cast<unsigned char>(n); }
} // namespace

CIso15693Dlg::CIso15693Dlg(bool icodeSli, QWidget *parent)
    : CCardPanel(Template146(), parent), m_bIcodeSli(icodeSli), m_bTagIt(!icodeSli),
      m_security(kSecurityStoreSize, '\0'), m_uids(*this, kUidRadios, kUidSlots) {}

CHexView *CIso15693Dlg::View() const { return Item<CHexView>(kMemoryView); }
QScrollBar *CIso15693Dlg::PageBar() const { return Item<QScrollBar>(kPageScroll); }
const unsigned char *CIso15693Dlg::Uid8(const QByteArray &uid) const {
    return reinterpret_cast<const unsigned char *>(uid.constData());
}

void CIso15693Dlg::OnInitDialog() {
    FillCombo(kBlockList, memory_pages::BlockListItems(Blocks(!m_bIcodeSli)));
    Hex(kDsfid)->SetByteLimit(1);
    Hex(kAfi)->SetByteLimit(1);
    m_uids.Initialise();
    memory_pages::FitView(*View(), kBlockSize, *PageBar());
    View()->SetGeometry(memory_pages::kBlocksPerPage, kBlockSize);
    View()->Attach(m_memory);
    memory_pages::Blank(m_memory, (m_bIcodeSli ? kSliBlocks : kTagItInitialBlocks) * kBlockSize, kBlockSize);
    AlignStatusColumn();
    ShowStatusColumn();
    // No pages to choose from until the first read.
    PageBar()->setRange(0, 0);
    PageBar()->setSingleStep(1);
    PageBar()->setPageStep(1);
    connect(PageBar(), &QScrollBar::valueChanged, this, &CIso15693Dlg::OnPageChanged);
    resize(width(), height() + kExtraHeight);
    SetScrollHeight(height());
}

// The buttons follow the interface's language.

void CIso15693Dlg::OnCommand(int id) {
    switch (id) {
    case kInventory: return m_uids.RunInventory();
    case kGetInformation: return OnGetInformation();
    case kWriteDsfid: return OnWriteByte(kDsfid, MsgId::DsfidEmpty, MsgId::DsfidWritten, true);
    case kLockDsfid: return OnLock(MsgId::DsfidLocked, true);
    case kWriteAfi: return OnWriteByte(kAfi, MsgId::AfiEmpty, MsgId::AfiWritten, false);
    case kLockAfi: return OnLock(MsgId::AfiLocked, false);
    case kRead: return OnRead();
    case kWrite: return OnWrite();
    case kLock: return OnLockBlock();
    default: return;
    }
}

// The panel's kind decides the request flags and the memory geometry. A
// refused or short answer leaves them as they are: switching to the Tag_it
// rules there made the next Read of an I.CODE SLI ask for 64 blocks and fail.
void CIso15693Dlg::OnGetInformation() {
    DeviceOp op(Context());
    if (!op.started()) return;
    SetDlgItemText(kDsfid, QString());
    SetDlgItemText(kAfi, QString());
    if (!reader::ChooseIso15693(op)) return;
    const QByteArray uid = m_uids.AddressedOrComplain();
    if (uid.isEmpty()) return;
    unsigned char answer[kAnswerSize] = {};
    unsigned char length = 0;
    if (!op.call<&CReaderDriver::ISO15693_Get_System_Information>(kDev, kHighDataRate, Uid8(uid), answer, &length))
        return;
    // A short answer lacks DSFID or AFI: a failure, though the call succeeded.
    if (length < kSystemInformationMinimum) {
        op.failWrongLength(kDriverEntryName<&CReaderDriver::ISO15693_Get_System_Information>);
        return;
    }
    Hex(kDsfid)->SetBytes(answer + kDsfidByte, 1);
    Hex(kAfi)->SetBytes(answer + kAfiByte, 1);
    m_bTagIt = !m_bIcodeSli;
    op.succeed(MsgId::InformationRead);
}

void CIso15693Dlg::OnWriteByte(int field, MsgId empty, MsgId done, bool dsfid) {
    DeviceOp op(Context());
    if (!op.started()) return;
    const QByteArray uid = m_uids.AddressedOrComplain();
    if (uid.isEmpty()) return;
    const std::optional<QByteArray> whole = WholeFieldBytes(this, Hex(field));
    if (!whole) return;
    const QByteArray value = *whole;
    if (value.isEmpty()) {
        ReportRefusedInput(this, Msg(empty));
        return;
    }
    const auto byte = static_cast<unsigned char>(value[0]);
    const unsigned char flags = WriteFlags(m_bTagIt);
    const bool ok = dsfid ? op.call<&CReaderDriver::ISO15693_Write_DSFID>(kDev, flags, Uid8(uid), byte)
                          : op.call<&CReaderDriver::ISO15693_Write_AFI>(kDev, flags, Uid8(uid), byte);
    if (ok) op.succeed(done);
}

void CIso15693Dlg::OnLock(MsgId done, bool dsfid) {
    DeviceOp op(Context());
    if (!op.started()) return;
    const QByteArray uid = m_uids.AddressedOrComplain();
    if (uid.isEmpty()) return;
    if (!ConfirmPermanent(this, Msg(dsfid ? MsgId::LockDsfidQuestion : MsgId::LockAfiQuestion))) return;
    const unsigned char flags = WriteFlags(m_bTagIt);
    const bool ok = dsfid ? op.call<&CReaderDriver::ISO15693_Lock_DSFID>(kDev, flags, Uid8(uid))
                          : op.call<&CReaderDriver::ISO15693_Lock_AFI>(kDev, flags, Uid8(uid));
    if (ok) op.succeed(done);
}

std::vector<ImageOffer> CIso15693Dlg::ImageOffers() const {
    ImageOffer offer = ImageOfferOf("blocks", cardfiles::CardKind::Iso15693, {cardfiles::ImageFormat::Json});
    offer.blockSize = kBlockSize;
    if (m_bIcodeSli) offer.imageSize = static_cast<std::size_t>(kSliBlocks * kBlockSize);
    else offer.takesImageBlocks = true;
    return {offer};
}

// The pages follow the memory's size, as after a read.
void CIso15693Dlg::TakeImage(const ImageOffer &, const cardfiles::CardImage &) {
    const int bytesPerPage = memory_pages::kBlocksPerPage * kBlockSize;
    const int pages = (static_cast<int>(m_memory.size()) + bytesPerPage - 1) / bytesPerPage;
    PageBar()->setRange(0, std::max(0, pages - 1));
    View()->GoToPage(PageBar()->value());
}

// The memory in ranges of 14 blocks, then the security status in ranges of
// 28; nothing shown changes unless every answer arrived whole.
void CIso15693Dlg::OnRead() {
    DeviceOp op(Context());
    if (!op.started()) return;
    m_memory.clearChanges();
    const QByteArray uid = m_uids.AddressedOrComplain();
    if (uid.isEmpty()) return;
    QByteArray data, security;
    {
        platform::WaitCursor wait;
        if (!ReadRanges(op, uid, data, security)) return;
    }
    memory_pages::ReadInto(m_memory, data, kBlockSize);
    const int bytesPerPage = memory_pages::kBlocksPerPage * kBlockSize;
    const int pages = (static_cast<int>(data.size()) + bytesPerPage - 1) / bytesPerPage;
    PageBar()->setRange(0, pages - 1);
    View()->GoToPage(PageBar()->value());
    m_security.replace(0, std::min(security.size(), m_security.size()), security.left(m_security.size()));
    ShowStatusColumn();
    update();
    op.succeed(MsgId::Ok);
}

bool CIso15693Dlg::ReadRanges(DeviceOp &op, const QByteArray &uid, QByteArray &data, QByteArray &security) {
    for (const BlockRange &r : DataRanges(m_bTagIt)) {
        unsigned char answer[kAnswerSize] = {};
        unsigned char length = 0;
        if (!op.call<&CReaderDriver::ISO15693_Read>(kDev, kHighDataRate, Uid8(uid), Byte(r.first), Byte(r.count),
                                                    answer, &length))
            return false;
        if (length < r.count * kBlockSize) {
            op.failWrongLength(kDriverEntryName<&CReaderDriver::ISO15693_Read>);
            return false;
        }
        // A longer answer than asked for is cut: the view and the status
        // store hold the card's blocks, never more.
        data.append(reinterpret_cast<const char *>(answer), r.count * kBlockSize);
    }
    for (const BlockRange &r : SecurityRanges(m_bTagIt)) {
        unsigned char answer[kAnswerSize] = {};
        unsigned char length = 0;
        if (!op.call<&CReaderDriver::ISO15693_Get_Block_Security>(kDev, kHighDataRate, Uid8(uid), Byte(r.first),
                                                                  Byte(r.count), answer, &length))
            return false;
        if (length != r.count) {
            op.failWrongLength(kDriverEntryName<&CReaderDriver::ISO15693_Get_Block_Security>);
            return false;
        }
        security.append(reinterpret_cast<const char *>(answer), length);
    }
    return true;
}

// Every block from the first edited to the last, those between included. A
// block the label refuses (a locked one) does not stop the blocks after it;
// the hint then says which blocks were written and which were not. The
// edits stay, so a second Write writes them again.
void CIso15693Dlg::OnWrite() {
    DeviceOp op(Context());
    if (!op.started()) return;
    const QByteArray uid = m_uids.AddressedOrComplain();
    if (uid.isEmpty()) return;
    const auto edited = memory_pages::EditedRowsOrComplain(Context(), m_memory, kBlockSize);
    if (!edited) return;
    const auto [first, last] = *edited;
    const unsigned char flags = WriteFlags(m_bTagIt);
    QStringList written, refused;
    for (int b = first; b <= last; ++b) {
        QByteArray bytes = MemoryBytes(m_memory, static_cast<std::size_t>(b) * kBlockSize, kBlockSize);
        bytes.resize(kBlockSize, '\0');
        const bool ok = op.call<&CReaderDriver::ISO15693_Write>(
            CallLog::LogOnly, kDev, flags, Uid8(uid), Byte(b), reinterpret_cast<const unsigned char *>(bytes.constData()));
        (ok ? written : refused) << memory_pages::BlockNumber(b);
    }
    if (refused.isEmpty()) op.succeed(MsgId::Ok);
    else ReportErrorText(PartialWriteText(written.join(QLatin1Char(' ')), refused.join(QLatin1Char(' '))));
}

void CIso15693Dlg::OnLockBlock() {
    DeviceOp op(Context());
    if (!op.started()) return;
    const QByteArray uid = m_uids.AddressedOrComplain();
    if (uid.isEmpty()) return;
    const int block = SelectedData(kBlockList);
    if (block < 0) return;
    if (!ConfirmPermanent(this, Msg(MsgId::LockBlockQuestion).arg(memory_pages::BlockNumber(block)))) return;
    if (!op.call<&CReaderDriver::ISO15693_Lock_Block>(kDev, WriteFlags(m_bTagIt), Uid8(uid), Byte(block))) return;
    op.succeed(MsgId::Ok);
}

// A page change keeps the edits: what was typed on another page is still
// written by the next Write.
void CIso15693Dlg::OnPageChanged(int page) {
    View()->GoToPage(page);
    ShowStatusColumn();
    update();
}

// The status column beside the view, frameless fields level with its lines, and
// the page scroll bar beyond it.
void CIso15693Dlg::AlignStatusColumn() {
    const QRect view = View()->geometry();
    const int rowHeight = view.height() / kStatusRows;
    int right = view.right();
    for (int r = 0; r < kStatusRows; ++r) {
        CHexEdit *field = Hex(kStatus0 + r);
        field->setFrame(false);
        field->setGeometry(view.right() + 4, view.top() + 3 + r * rowHeight, field->width(), rowHeight);
        right = field->geometry().right();
    }
    PageBar()->setGeometry(right + 4, view.top(), PageBar()->width(), view.height());
    QWidget *label = GetDlgItem(kStatusLabel);
    label->move(view.right() + 4, view.top() - label->height());
}

void CIso15693Dlg::ShowStatusColumn() {
    const int page = View()->GetPage();
    const int shown = StatusRowsShown(m_bIcodeSli, page);
    for (int r = 0; r < kStatusRows; ++r) {
        const int block = page * memory_pages::kBlocksPerPage + r;
        if (r < shown && block < m_security.size())
            Hex(kStatus0 + r)->SetBytes(reinterpret_cast<const unsigned char *>(m_security.constData()) + block, 1);
        else
            SetDlgItemText(kStatus0 + r, QString());
    }
}

void CIso15693Dlg::OnPaintExtra(QPainter &painter) {
    const int page = View()->GetPage();
    memory_pages::PaintLabels(painter, View()->geometry(), kBlockSize, page, StatusRowsShown(m_bIcodeSli, page));
}
