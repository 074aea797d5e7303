/*
 * Checks that hex fields hold whole bytes, showing the refusal through the panel's context when
 * they do not.
 */
#include "ui/shell/WholeBytes.h"

#include "ui/shell/CCardPanel.h"
#include "ui/shell/CHexEdit.h"

// Checks length only, not the digits themselves.
bool HoldsWholeBytes(const QString &hexText) { return hexText.size() % 2 == 0; }

std::optional<QByteArray> WholeFieldBytes(CCardPanel *panel, const CHexEdit *field) {
    if (HoldsWholeBytes(field->text())) return field->GetBytes();
    ReportHalfByte(panel);
    return std::nullopt;
}

void ReportHalfByte(CCardPanel *panel) {
    panel->Context().ReportRefusedInput(panel, panel->Context().Msg(MsgId::HalfByte));
}
