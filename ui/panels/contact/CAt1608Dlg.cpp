#include "ui/panels/contact/CAt1608Dlg.h"

#include "app/ReaderDriver.h"
#include "platform/Host.h"
#include "ui/panels/contact/At1608Logic.h"
#include "ui/shell/CHexEdit.h"
#include "ui/shell/CHexView.h"
#include "ui/shell/CardMemoryBytes.h"
#include "ui/shell/ConfirmPermanent.h"
#include "ui/shell/DeviceOp.h"
#include "ui/shell/PartialWrite.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ReaderSequences.h"
#include "ui/shell/ShellContext.h"
#include "ui/shell/WholeBytes.h"

#include <QLineEdit>

#include <algorithm>

using namespace ids::at1608;
using namespace at1608;

namespace {
constexpr int kBottomMargin = 50;
constexpr int kShownAnswerBytes = 4;
constexpr int kFrames[] = {kFuseGroup, kAuthGroup, kResetGroup};

const unsigned char *Data(const QByteArray &bytes) { return reinterpret_cast<const unsigned char *>(bytes.constData()); }
} // namespace

CAt1608Dlg::CAt1608Dlg(QWidget *parent) : CCardPanel(Template151(), parent) {}

CHexView *CAt1608Dlg::View(int id) const { return Item<CHexView>(id); }

void CAt1608Dlg::OnInitDialog() {
    View(kConfigView)->SetGeometry(kConfigZoneSize / 16, 16);
    View(kUserView)->SetGeometry(kUserZoneSize / 16, 16);
    // Each view takes the size at which its rows fill it in its font, so the
    // row labels drawn beside it line up with the lines.
    // Each view holds its whole zone: nothing to scroll, so the labels stay on their rows.
    for (int id : {kConfigView, kUserView}) View(id)->ShowPagesOnly(nullptr);
    View(kConfigView)->resize(HexViewSizeFor(*View(kConfigView), kConfigZoneSize / 16));
    View(kUserView)->resize(HexViewSizeFor(*View(kUserView), kUserZoneSize / 16));
    // Zeros, nothing known, until a zone is read.
    m_config.reset(kConfigZoneSize);
    m_user.reset(kUserZoneSize);
    View(kConfigView)->Attach(m_config);
    View(kUserView)->Attach(m_user);
    FillCombo(kZoneList, ZoneItems());
    FillCombo(kPasswordSetList, PasswordSetItems());
    for (int id : {kGc, kQ0}) Hex(id)->SetByteLimit(kBlockBytes);
    for (int id : {kSecureCode, kPassword}) Hex(id)->SetByteLimit(kPasswordBytes);
    Hex(kFuse)->SetLocked(true);
    MakeFrames();
    SetScrollHeight(GetDlgItem(kWriteUser)->geometry().bottom() + 1 + kBottomMargin);
}


void CAt1608Dlg::MakeFrames() {
    ClearGroupFrames();
    for (int id : kFrames) MakeGroupFrame(id);
}

// Everything moves by one offset so that the block from the Reset group's
// left edge to the password-set list's right edge is centred.
void CAt1608Dlg::LayoutForScreen(int) {
    const int left = GetDlgItem(kResetGroup)->geometry().left();
    const int right = GetDlgItem(kPasswordSetList)->geometry().right();
    const int dx = (width() - (right - left + 1)) / 2 - left;
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) child->move(child->pos() + QPoint(dx, 0));
    MakeFrames();
    SetScrollHeight(GetDlgItem(kWriteUser)->geometry().bottom() + 1 + kBottomMargin);
    update();
}

HexViewLabelLayout CAt1608Dlg::LabelLayout(int viewId) const {
    HexViewLabelLayout layout;
    layout.view = GetDlgItem(viewId)->geometry();
    layout.rows = viewId == kConfigView ? kConfigZoneSize / 16 : kUserZoneSize / 16;
    layout.rowRects = RowRectsOf(*View(viewId), layout.rows);
    return layout;
}

void CAt1608Dlg::OnPaintExtra(QPainter &painter) {
    for (int id : {kConfigView, kUserView}) DrawHexViewLabels(painter, LabelLayout(id));
}

void CAt1608Dlg::OnCommand(int id) {
    switch (id) {
    case kReset: return OnReset();
    case kReadFuse: return OnReadFuse();
    case kBlowFuse: return OnBlowFuse();
    case kAuthenticate: return OnAuthenticate();
    case kReadConfig: return OnReadConfig();
    case kWriteConfig: return OnWriteConfig();
    case kReadUser: return OnReadUser();
    case kWriteUser: return OnWriteUser();
    default: return;
    }
}

void CAt1608Dlg::OnReset() {
    DeviceOp op(Context());
    if (!op.started()) return;
    if (!reader::PowerContactCard(op)) return;
    unsigned char answer[reader::kAnswerBufferSize] = {};
    if (!op.call<&CReaderDriver::AT1608_Rst>(kDev, answer)) return;
    Hex(kAnswerToReset)->SetBytes(answer, kShownAnswerBytes);
    op.succeed(MsgId::Ok);
}

void CAt1608Dlg::OnReadFuse() {
    SetDlgItemText(kFuse, QString());
    DeviceOp op(Context());
    if (!op.started()) return;
    unsigned char fuse = 0;
    if (!op.call<&CReaderDriver::AT1608_ReadFuse1>(kDev, &fuse)) return;
    Hex(kFuse)->SetBytes(&fuse, 1);
    op.succeed(MsgId::Ok);
}

// Blowing the fuse cannot be undone, so the operator confirms it first. The
// card refuses it until the secure code has been verified: the hint says so.
void CAt1608Dlg::OnBlowFuse() {
    DeviceOp op(Context());
    if (!op.started()) return;
    if (!ConfirmPermanent(this, Msg(MsgId::FuseQuestion))) return;
    if (!op.call<&CReaderDriver::AT1608_WriteFuse1>(CallLog::LogOnly, kDev)) {
        ReportErrorText(Msg(MsgId::FuseNeedsSecureCode));
        return;
    }
    op.succeed(MsgId::Ok);
}

// A half-typed code or Gc is refused before anything is sent: each wrong
// attempt at the card costs one of its eight tries.
std::optional<QByteArray> CAt1608Dlg::FieldBytes(int id, int n, MsgId message) {
    const std::optional<QByteArray> bytes = WholeFieldBytes(this, Hex(id));
    if (!bytes) return std::nullopt;
    if (bytes->size() >= n) return bytes->left(n);
    ReportRefusedInput(this, Msg(message));
    return std::nullopt;
}

// The card's cryptogram Ci is read from the configuration zone and the
// challenge Q1 computed here; the card checks Q1 against its own. Then the
// host checks the card: the same cipher output gives the cryptogram a
// genuine card writes in place of Ci, which is read back.
void CAt1608Dlg::OnAuthenticate() {
    DeviceOp op(Context());
    if (!op.started()) return;
    const auto gc = FieldBytes(kGc, kBlockBytes, MsgId::Gc8Bytes);
    if (!gc) return;
    const auto q0 = FieldBytes(kQ0, kBlockBytes, MsgId::Q08Bytes);
    if (!q0) return;
    const std::optional<QByteArray> ci = ReadCryptogram(op);
    if (!ci) return;
    const HostAuthentication host = Authentication(*ci, *gc, *q0);
    const QByteArray q0q1 = *q0 + host.challenge;
    if (!op.call<&CReaderDriver::AT1608_Authenticate>(kDev, Data(q0q1), Data(host.challenge))) return;
    if (!CardHoldsNextCryptogram(op, host.nextCryptogram)) return;
    op.succeed(MsgId::Ok);
}

std::optional<QByteArray> CAt1608Dlg::ReadCryptogram(DeviceOp &op) {
    unsigned char ci[kBlockBytes] = {};
    if (!op.call<&CReaderDriver::AT1608_Read>(kDev, kCryptogramAddress, kBlockBytes,
                                              static_cast<unsigned char>(kConfigZone), ci))
        return std::nullopt;
    return QByteArray(reinterpret_cast<const char *>(ci), kBlockBytes);
}

// A card that accepts Q1 but does not hold the next cryptogram did not run
// the cipher with this Gc: it is no genuine card of this issuer.
bool CAt1608Dlg::CardHoldsNextCryptogram(DeviceOp &op, const QByteArray &expected) {
    const std::optional<QByteArray> ci = ReadCryptogram(op);
    if (!ci) return false;
    if (*ci == expected) return true;
    ReportErrorText(Msg(MsgId::CryptogramDoesNotFollow));
    return false;
}

bool CAt1608Dlg::VerifyPassword(DeviceOp &op, int passwordField, int set) {
    const auto password = FieldBytes(passwordField, kPasswordBytes, MsgId::ConfigKey3Bytes);
    if (!password) return false;
    return op.call<&CReaderDriver::AT1608_VerifyPassword>(kDev, static_cast<unsigned char>(set), Data(*password));
}

// Every block is tried; an unreadable one is unknown and shows as zeros.
// When a block failed, the operation ends with that failure's report, not
// with success.
void CAt1608Dlg::OnReadConfig() {
    DeviceOp op(Context());
    if (!op.started()) return;
    if (!VerifyPassword(op, kSecureCode, kSecureCodeSet)) return;
    CCardMemory image(kConfigZoneSize);
    bool allRead = true;
    for (int k = 0; k < kConfigZoneSize / kConfigBlock; ++k) {
        unsigned char block[kConfigBlock] = {};
        if (op.call<&CReaderDriver::AT1608_Read>(kDev, kConfigBlock * k, kConfigBlock,
                                                 static_cast<unsigned char>(kConfigZone), block))
            image.setRead(kConfigBlock * k, block, kConfigBlock);
        else
            allRead = false;
    }
    m_config = image;
    if (allRead) op.succeed(MsgId::Ok);
}

// Writes every changed byte of the zone, in as many page writes of at most
// maxLength bytes as it takes; the edits are forgotten only when all of them
// reached the card. A write that fails after others succeeded says which
// bytes were written and which were not.
bool CAt1608Dlg::WriteEdited(DeviceOp &op, CCardMemory &memory, int zone, int maxLength) {
    const CCardMemory::Range span = memory.changedSpan();
    if (span.length == 0) {
        ReportErrorText(Msg(MsgId::NoChangedDataAgain));
        return false;
    }
    const QByteArray edited = MemoryBytes(memory, span.offset, span.length);
    const int first = static_cast<int>(span.offset);
    for (const WriteSpan &w : PageWrites(first, static_cast<int>(edited.size()), maxLength)) {
        const QByteArray part = edited.mid(w.address - first, w.length);
        if (!op.call<&CReaderDriver::AT1608_Write>(kDev, w.address, w.length, Data(part),
                                                   static_cast<unsigned char>(zone))) {
            ReportUnwritten(first, w.address, first + static_cast<int>(edited.size()) - 1);
            return false;
        }
    }
    memory.clearChanges();
    return true;
}

// Bytes first..stoppedAt-1 reached the card, stoppedAt..last did not; the
// failed call's own report stands when nothing was written.
void CAt1608Dlg::ReportUnwritten(int first, int stoppedAt, int last) {
    if (stoppedAt == first) return;
    ReportErrorText(PartialWriteText(HexRangeText(first, stoppedAt - 1, 2), HexRangeText(stoppedAt, last, 2)));
}

void CAt1608Dlg::OnWriteConfig() {
    DeviceOp op(Context());
    if (!op.started()) return;
    if (!VerifyPassword(op, kSecureCode, kSecureCodeSet)) return;
    if (WriteEdited(op, m_config, kConfigZone, kMaxConfigWrite)) op.succeed(MsgId::Ok);
}

void CAt1608Dlg::OnReadUser() {
    DeviceOp op(Context());
    if (!op.started()) return;
    if (!VerifyPassword(op, kPassword, SelectedData(kPasswordSetList))) return;
    unsigned char zone[kUserZoneSize] = {};
    if (!op.call<&CReaderDriver::AT1608_Read>(kDev, 0, kUserZoneSize, static_cast<unsigned char>(SelectedData(kZoneList)),
                                              zone)) {
        m_user.reset(kUserZoneSize);
        return;
    }
    m_user.setRead(0, zone, kUserZoneSize);
    op.succeed(MsgId::Ok);
}

void CAt1608Dlg::OnWriteUser() {
    DeviceOp op(Context());
    if (!op.started()) return;
    if (!VerifyPassword(op, kPassword, SelectedData(kPasswordSetList))) return;
    if (WriteEdited(op, m_user, SelectedData(kZoneList), kUserZoneSize)) op.succeed(MsgId::Ok);
}
