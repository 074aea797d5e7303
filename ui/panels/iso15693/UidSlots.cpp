#include "ui/panels/iso15693/UidSlots.h"

#include "platform/Host.h"
#include "ui/shell/CCardPanel.h"
#include "ui/shell/CHexEdit.h"
#include "ui/shell/DeviceOp.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ReaderSequences.h"
#include "ui/shell/ShellContext.h"
#include "ui/shell/WholeBytes.h"

#include <algorithm>

UidSlots::UidSlots(CCardPanel &panel, const int (&radios)[kSlots], const int (&fields)[kSlots])
    : m_panel(panel) {
    std::copy(std::begin(radios), std::end(radios), m_radios.begin());
    std::copy(std::begin(fields), std::end(fields), m_fields.begin());
}

void UidSlots::Initialise() {
    m_panel.CheckDlgButton(m_radios[0], true);
    for (int id : m_fields) {
        m_panel.Hex(id)->setReadOnly(true);
        m_panel.Hex(id)->SetByteLimit(kUidLength);
    }
}

void UidSlots::Clear() {
    for (int id : m_fields) m_panel.SetDlgItemText(id, QString());
}

// The driver gives a UID least significant byte first, as the label sends
// it; labels print it, and the slots show it, most significant byte first.
QByteArray UidSlots::Reversed(QByteArray uid) {
    std::reverse(uid.begin(), uid.end());
    return uid;
}

void UidSlots::Show(const std::vector<QByteArray> &uids) {
    const int shown = std::min<int>(kSlots, static_cast<int>(uids.size()));
    for (int k = 0; k < shown; ++k) m_panel.Hex(m_fields[k])->SetBytes(Reversed(uids[k]));
}

QByteArray UidSlots::Addressed() const {
    for (int k = 0; k < kSlots; ++k)
        if (m_panel.IsChecked(m_radios[k])) return Reversed(m_panel.Hex(m_fields[k])->GetBytes());
    return {};
}

QByteArray UidSlots::AddressedOrComplain() const {
    for (int k = 0; k < kSlots; ++k)
        if (m_panel.IsChecked(m_radios[k]) && !WholeFieldBytes(&m_panel, m_panel.Hex(m_fields[k]))) return {};
    const QByteArray uid = Addressed();
    if (uid.size() == kUidLength) return uid;
    m_panel.Context().ReportRefusedInput(&m_panel, m_panel.Context().Msg(MsgId::UidLength));
    return {};
}

void UidSlots::RunInventory() {
    DeviceOp op(m_panel.Context());
    if (!op.started() || !reader::ChooseIso15693(op)) return;
    Clear();
    std::vector<QByteArray> uids;
    if (!reader::Inventory(op, uids)) return;
    Show(uids);
    if (uids.size() <= kSlots) return op.succeed(MsgId::InventoryDone);
    // More labels answered than there are slots: the operator is told, so
    // that a label missing from the slots is not taken for one that is absent.
    op.context().ReportStatusText(op.context().Msg(MsgId::InventoryDone) + QStringLiteral(" ") +
                                  op.context().Msg(MsgId::MoreLabelsThanSlots).arg(uids.size()).arg(kSlots));
}

std::vector<uint8_t> UidSlots::AddressedForImage() const {
    const QByteArray uid = Addressed();
    if (uid.size() != kUidLength) return std::vector<uint8_t>(kUidLength, 0);
    const QByteArray listed = Reversed(uid);
    return {listed.begin(), listed.end()};
}
