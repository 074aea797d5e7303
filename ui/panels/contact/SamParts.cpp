// The DES frame sits above the SAM frame. Fields stretch with the width;
// the buttons keep their size at the right edge of each frame.
#include "ui/panels/contact/SamParts.h"

#include "ui/panels/contact/SamIds.h"

using namespace ids::sam;

namespace sam_template {

namespace {
constexpr int kMargin = 7;
constexpr int kLabelX = 16;
constexpr int kFieldX = 74;
constexpr int kButtonW = 46;
constexpr int kPickW = 14;
} // namespace

DialogTemplate Make(int templateId, int width, int listHeight) {
    const int frameW = width - 2 * kMargin;
    const int buttonX = kMargin + frameW - 9 - kButtonW;
    const int fieldW = buttonX - 4 - kFieldX;
    const int keyW = (fieldW - 6) / 2;
    const int desTop = kMargin;
    const int desH = 80;
    const int samTop = desTop + desH + 8;
    const int listTop = samTop + 86;
    const int clearTop = listTop + listHeight + 5;
    const int samH = clearTop + 16 + 8 - samTop;
    return WithCaptions(DialogTemplate{
        templateId, width, samTop + samH + kMargin,
        {
            // DES calculator
            {kDesGroup, CtlKind::GroupBox, kMargin, desTop, frameW, desH, ""},
            {kKeyLabel, CtlKind::Static, kLabelX, desTop + 19, 56, 10, ""},
            {kKey1, CtlKind::HexEdit, kFieldX, desTop + 17, keyW, 14, ""},
            {kKey2, CtlKind::HexEdit, kFieldX + keyW + 6, desTop + 17, keyW, 14, ""},
            {kDataLabel, CtlKind::Static, kLabelX, desTop + 39, 56, 10, ""},
            {kData, CtlKind::HexEdit, kFieldX, desTop + 37, fieldW, 14, ""},
            {kEncrypt, CtlKind::Button, buttonX, desTop + 36, kButtonW, 16, ""},
            {kOutputLabel, CtlKind::Static, kLabelX, desTop + 59, 56, 10, ""},
            {kOutput, CtlKind::HexEdit, kFieldX, desTop + 57, fieldW, 14, "", kReadOnly},
            {kDecrypt, CtlKind::Button, buttonX, desTop + 56, kButtonW, 16, ""},
            // SAM slot
            {kSamGroup, CtlKind::GroupBox, kMargin, samTop, frameW, samH, ""},
            {kBaudLabel, CtlKind::Static, kLabelX, samTop + 19, 56, 10, ""},
            {kBaud9600, CtlKind::Radio, kFieldX, samTop + 18, 40, 12, "9600", kGroup},
            {kBaud38400, CtlKind::Radio, kFieldX + 46, samTop + 18, 44, 12, "38400"},
            {kCommandLabel, CtlKind::Static, kLabelX, samTop + 39, 56, 10, ""},
            {kCommand, CtlKind::HexEdit, kFieldX, samTop + 37, fieldW - kPickW - 2, 14, ""},
            {kPickCommand, CtlKind::Button, kFieldX + fieldW - kPickW, samTop + 37, kPickW, 14, "..."},
            {kSend, CtlKind::Button, buttonX, samTop + 36, kButtonW, 16, ""},
            {kAtrLabel, CtlKind::Static, kLabelX, samTop + 59, 56, 10, ""},
            {kAtr, CtlKind::Edit, kFieldX, samTop + 57, fieldW, 14, "", kReadOnly},
            {kReset, CtlKind::Button, buttonX, samTop + 56, kButtonW, 16, ""},
            {kResultsLabel, CtlKind::Static, kLabelX, samTop + 76, 56, 10, ""},
            {kResults, CtlKind::ResultList, kLabelX, listTop, buttonX + kButtonW - kLabelX, listHeight, ""},
            {kClearResults, CtlKind::Button, buttonX + kButtonW - 54, clearTop, 54, 16, ""},
        }}, kCaptions);
}

} // namespace sam_template
