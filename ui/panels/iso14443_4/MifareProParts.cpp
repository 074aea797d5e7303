#include "ui/panels/iso14443_4/MifareProParts.h"

#include "ui/panels/iso14443_4/T136_MifareProIds.h"

using namespace ids::mifare_pro;

namespace mifare_pro_template {
namespace {
constexpr int kMargin = 10;       // inside the group frame
constexpr int kFieldLeft = 54;    // fields start right of their labels
constexpr int kLabelWidth = 42;
constexpr int kRowHeight = 14;
constexpr int kButtonWidth = 44;
constexpr int kGap = 4;
constexpr int kFrameTop = 8;      // room above for the frame's caption
constexpr int kRow[] = {20, 38, 56, 74, 92}; // top of each row
} // namespace

// Row 0: the command with its pick and Send buttons; row 1: the CSN (or the
// PUPI, moved there for type B) and the reset buttons on the right; row 2:
// the reset information; row 3: the result list's label and Clear; below,
// the result list down to the frame's bottom.
DialogTemplate Build(int templateId, int width, int height) {
    const int right = width - kMargin;
    const int sendLeft = right - kButtonWidth;
    const int pickLeft = sendLeft - kGap - kRowHeight;
    const int resetLeft = right - kButtonWidth;
    const int idleLeft = resetLeft - kGap - kButtonWidth;
    const int deselectLeft = idleLeft - kGap - kButtonWidth;
    const int listTop = kRow[4];
    const int frameBottom = height - 6;
    return WithCaptions(DialogTemplate{
        templateId, width, height,
        {
            {kInfoGroup, CtlKind::GroupBox, 4, kFrameTop, width - 8, frameBottom - kFrameTop, ""},
            {kProtocolA, CtlKind::Radio, width - 40, kFrameTop - 6, 12, 10, "A", kGroup},
            {kProtocolB, CtlKind::Radio, width - 26, kFrameTop - 6, 12, 10, "B"},
            {kCommandLabel, CtlKind::Static, kMargin, kRow[0] + 2, kLabelWidth, 10, ""},
            {kCommand, CtlKind::HexEdit, kFieldLeft, kRow[0], pickLeft - kGap - kFieldLeft, kRowHeight, ""},
            {kPickCommand, CtlKind::Button, pickLeft, kRow[0], kRowHeight, kRowHeight, ""},
            {kSend, CtlKind::Button, sendLeft, kRow[0], kButtonWidth, kRowHeight, ""},
            {kCsnLabel, CtlKind::Static, kMargin, kRow[1] + 2, kLabelWidth, 10, "CSN"},
            {kCsn, CtlKind::HexEdit, kFieldLeft, kRow[1], 76, kRowHeight, ""},
            {kPupiLabel, CtlKind::Static, kFieldLeft + 80, kRow[1] + 2, 22, 10, "PUPI"},
            {kPupi, CtlKind::HexEdit, kFieldLeft + 104, kRow[1], 50, kRowHeight, ""},
            {kReset, CtlKind::Button, resetLeft, kRow[1], kButtonWidth, kRowHeight, ""},
            {kResetIdle, CtlKind::Button, idleLeft, kRow[1], kButtonWidth, kRowHeight, ""},
            {kDeselect, CtlKind::Button, deselectLeft, kRow[1], kButtonWidth, kRowHeight, ""},
            {kResetInfoLabel, CtlKind::Static, kMargin, kRow[2] + 2, kLabelWidth, 10, ""},
            {kResetInfo, CtlKind::HexEdit, kFieldLeft, kRow[2], right - kFieldLeft, kRowHeight, ""},
            {kResultsLabel, CtlKind::Static, kMargin, kRow[3] + 2, kLabelWidth, 10, ""},
            {kClear, CtlKind::Button, right - kButtonWidth, kRow[3], kButtonWidth, kRowHeight, ""},
            {kResults, CtlKind::ResultList, kMargin, listTop, right - kMargin, frameBottom - 6 - listTop, ""},
        }}, kCaptions);
}

} // namespace mifare_pro_template
