#include "ui/panels/iso14443_4/CMifareProDlg.h"

#include "app/ReaderDriver.h"
#include "ui/panels/iso14443_4/CpuCardAnswers.h"
#include "ui/shell/CHexEdit.h"
#include "ui/shell/CardTypes.h"
#include "ui/shell/DeviceOp.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ReaderSequences.h"

using namespace ids::mifare_pro;
using namespace cpu_card;

namespace {
// Field off, 20 ms, protocol, 20 ms, field on: the card answers at once.
constexpr reader::FieldWaits kFieldWaits{20, 20, 0};
constexpr int kResetAttempts = 3;
constexpr int kFrameMargin = 50;
const QString kHistoryFile = QStringLiteral("cosbooks.j");
} // namespace

CMifareProDlg::CMifareProDlg(int cardCode, int templateId, QWidget *parent)
    : CCardPanel(ids::mifare_pro::TemplateOfSize(templateId), parent), m_cardCode(cardCode),
      m_console(*this, {kCommand, kPickCommand, kResults, kClear}, kHistoryFile) {}

bool CMifareProDlg::IsMifarePro() const { return m_cardCode == Code(CardCode::MifarePro); }

bool CMifareProDlg::IsTypeB() const { return m_cardCode == Code(CardCode::SmartCard); }

bool CMifareProDlg::IsDesfire() const { return m_cardCode == Code(CardCode::MifareDesfire); }

void CMifareProDlg::OnInitDialog() {
    if (IsMifarePro()) ApplyCaption(kResetAllCaption);
    ShowControlsForCard();
    if (IsDesfire()) m_console.SetFraming(card_answers::Framing::Desfire);
    m_console.Init();
    MakeGroupFrame(kInfoGroup);
    SetScrollHeight(GroupFrames().back().Rect().bottom() + 1 + kFrameMargin);
}


// The protocol radios stay hidden: the card type decides. A type B card has
// a PUPI in the place of the CSN.
void CMifareProDlg::ShowControlsForCard() {
    ShowItem(kResetIdle, IsMifarePro());
    ShowItem(kDeselect, IsMifarePro());
    ShowItem(kProtocolA, false);
    ShowItem(kProtocolB, false);
    CheckDlgButton(IsTypeB() ? kProtocolB : kProtocolA, true);
    if (!IsTypeB()) {
        ShowItem(kPupi, false);
        ShowItem(kPupiLabel, false);
        return;
    }
    ShowItem(kCsn, false);
    ShowItem(kCsnLabel, false);
    GetDlgItem(kPupi)->setGeometry(GetDlgItem(kCsn)->geometry());
    GetDlgItem(kPupiLabel)->setGeometry(GetDlgItem(kCsnLabel)->geometry());
}

void CMifareProDlg::OnCommand(int id) {
    if (m_console.OnCommand(id)) return;
    switch (id) {
    case kSend: return OnSend();
    case kReset: return OnReset();
    case kResetIdle: return IsMifarePro() ? OnResetIdle() : void();
    case kDeselect: return IsMifarePro() ? OnDeselect() : void();
    default: return;
    }
}

void CMifareProDlg::EmptyResetFields() {
    for (int id : {kCsn, kPupi, kResetInfo}) SetDlgItemText(id, QString());
}

// A failed field reset ends the operation; a failed activation is tried
// again, up to three times in all, each failure reported.
void CMifareProDlg::OnReset() {
    DeviceOp op(Context());
    if (!op.started()) return;
    EmptyResetFields();
    const bool typeA = IsChecked(kProtocolA);
    const auto protocol = typeA ? reader::Protocol::Iso14443A : reader::Protocol::Iso14443B;
    if (!reader::ResetField(op, protocol, kFieldWaits)) return;
    const bool activated = reader::Attempt(kResetAttempts, [&] { return typeA ? ResetTypeA(op) : ResetTypeB(op); });
    if (activated) op.succeed(MsgId::ResetDone);
}

bool CMifareProDlg::ResetTypeA(DeviceOp &op) {
    SetDlgItemText(kCsn, QString());
    SetDlgItemText(kResetInfo, QString());
    unsigned char answer[reader::kAnswerBufferSize] = {};
    unsigned char length = 0;
    const auto all = static_cast<unsigned char>(reader::Request::All);
    const bool desfire = IsDesfire();
    const bool ok = desfire ? op.call<&CReaderDriver::rf_DESFire_rst>(kDev, all, answer, &length)
                            : op.call<&CReaderDriver::rf_typea_rst>(kDev, all, answer, &length);
    if (!ok) return false;
    ShowTypeAAnswer(QByteArray(reinterpret_cast<const char *>(answer), length),
                    desfire ? kDesfireSerialLength : kProSerialLength);
    return true;
}

// An answer to request of any length but 12 bytes is a failed attempt.
bool CMifareProDlg::ResetTypeB(DeviceOp &op) {
    SetDlgItemText(kPupi, QString());
    SetDlgItemText(kCsn, QString());
    const std::optional<QByteArray> atqb = reader::RequestTypeB(op, kAtqbLength);
    if (!atqb) return false;
    Hex(kPupi)->SetBytes(PupiOf(*atqb));
    Hex(kResetInfo)->SetBytes(*atqb);
    return true;
}

void CMifareProDlg::ShowTypeAAnswer(const QByteArray &answer, int serialLength) {
    const TypeAAnswer split = SplitTypeAAnswerAtAts(answer, serialLength);
    Hex(kCsn)->SetBytes(split.csn);
    Hex(kResetInfo)->SetBytes(split.resetInfo);
}

// Wakes only idle cards, once, without touching the field or the protocol.
void CMifareProDlg::OnResetIdle() {
    DeviceOp op(Context());
    if (!op.started()) return;
    EmptyResetFields();
    unsigned char answer[reader::kAnswerBufferSize] = {};
    unsigned char length = 0;
    const auto idle = static_cast<unsigned char>(reader::Request::Idle);
    if (!op.call<&CReaderDriver::rf_typea_rst>(kDev, idle, answer, &length)) return;
    ShowTypeAAnswer(QByteArray(reinterpret_cast<const char *>(answer), length), kProSerialLength);
    op.succeed(MsgId::Ok);
}

void CMifareProDlg::OnDeselect() {
    DeviceOp op(Context());
    if (!op.started()) return;
    if (!op.call<&CReaderDriver::rf_cl_deselect>(kDev)) return;
    op.succeed(MsgId::Ok);
}

// A DESFire command may be of any length, even empty (its native commands
// are a single byte); the other cards take ISO 7816 APDUs of 5 bytes or more.
void CMifareProDlg::OnSend() {
    m_console.Send<&CReaderDriver::rf_cos_command>(MsgId::SendDone, IsDesfire() ? 0 : CosConsole::kMinCommandBytes);
}
