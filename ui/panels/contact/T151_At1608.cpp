// Template 151: the AT88SC1608 panel. Reset, fuse and authentication in
// three groups along the top; the configuration zone on the left, the user
// zone on the right with its zone, password set and password beside it.
#include "ui/panels/contact/T151_At1608Ids.h"

using namespace ids::at1608;

const DialogTemplate &Template151() {
    static const DialogTemplate t = WithCaptions({
        kTemplate, 630, 260,
        {
            {kResetGroup, CtlKind::GroupBox, 10, 4, 118, 40, ""},
            {kAnswerToReset, CtlKind::HexEdit, 18, 18, 56, 14, "", kReadOnly, 4},
            {kReset, CtlKind::Button, 78, 18, 42, 14, ""},
            {kFuseGroup, CtlKind::GroupBox, 134, 4, 134, 40, ""},
            {kFuse, CtlKind::HexEdit, 142, 18, 24, 14, "", kNone, 1},
            {kReadFuse, CtlKind::Button, 172, 18, 42, 14, ""},
            {kBlowFuse, CtlKind::Button, 218, 18, 42, 14, ""},
            {kAuthGroup, CtlKind::GroupBox, 274, 4, 342, 40, ""},
            {IDC_STATIC, CtlKind::Static, 282, 20, 12, 10, "Gc"},
            {kGc, CtlKind::HexEdit, 296, 18, 80, 14, "", kNone, 8},
            {IDC_STATIC, CtlKind::Static, 384, 20, 12, 10, "Q0"},
            {kQ0, CtlKind::HexEdit, 398, 18, 80, 14, "", kNone, 8},
            {kAuthenticate, CtlKind::Button, 490, 18, 62, 14, ""},
            {kConfigLabel, CtlKind::Static, 24, 54, 100, 10, ""},
            {kConfigView, CtlKind::HexView, 24, 76, 260, 84, ""},
            {kSecureCodeLabel, CtlKind::Static, 24, 164, 44, 10, ""},
            {kSecureCode, CtlKind::HexEdit, 70, 162, 40, 14, "", kNone, 3},
            {kReadConfig, CtlKind::Button, 116, 162, 42, 14, ""},
            {kWriteConfig, CtlKind::Button, 162, 162, 42, 14, ""},
            {kUserLabel, CtlKind::Static, 310, 54, 60, 10, ""},
            {kUserView, CtlKind::HexView, 310, 76, 260, 160, ""},
            {kZoneLabel, CtlKind::Static, 576, 76, 40, 10, ""},
            {kZoneList, CtlKind::ComboList, 576, 88, 40, 14, ""},
            {kPasswordLabel, CtlKind::Static, 576, 108, 40, 10, ""},
            {kPasswordSetList, CtlKind::ComboList, 576, 120, 40, 14, ""},
            {kPassword, CtlKind::HexEdit, 576, 140, 40, 14, "", kNone, 3},
            {kReadUser, CtlKind::Button, 310, 234, 42, 14, ""},
            {kWriteUser, CtlKind::Button, 356, 234, 42, 14, ""},
        }}, kCaptions);
    return t;
}
