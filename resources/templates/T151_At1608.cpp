// Template 151: the AT88SC1608 panel. Reset, fuse and authentication in
// three groups along the top; the configuration zone on the left, the user
// zone on the right with its zone, password set and password beside it.
#include "resources/templates/Templates.h"
#include "resources/templates/ids/T151_At1608Ids.h"

using namespace ids::at1608;

const DialogTemplate &Template151() {
    static const DialogTemplate t{
        kTemplate, 560, 300,
        {
            {kResetGroup, CtlKind::GroupBox, 10, 4, 118, 52, "Reset"},
            {kAnswerToReset, CtlKind::HexEdit, 18, 20, 56, 14, "", kReadOnly, 4},
            {kReset, CtlKind::Button, 78, 20, 42, 14, "复位"},
            {kFuseGroup, CtlKind::GroupBox, 134, 4, 134, 52, "Fuses"},
            {kFuse, CtlKind::HexEdit, 142, 20, 24, 14, "", kNone, 1},
            {kReadFuse, CtlKind::Button, 172, 20, 42, 14, "读取"},
            {kBlowFuse, CtlKind::Button, 218, 20, 42, 14, "熔断"},
            {kAuthGroup, CtlKind::GroupBox, 274, 4, 276, 52, "Authentication"},
            {IDC_STATIC, CtlKind::Static, 282, 22, 12, 10, "Gc"},
            {kGc, CtlKind::HexEdit, 296, 20, 76, 14, "", kNone, 8},
            {IDC_STATIC, CtlKind::Static, 378, 22, 12, 10, "Q0"},
            {kQ0, CtlKind::HexEdit, 392, 20, 76, 14, "", kNone, 8},
            {kAuthenticate, CtlKind::Button, 478, 20, 62, 14, "验证"},
            {IDC_STATIC, CtlKind::Static, 24, 64, 100, 10, "Configuration Zone"},
            {kConfigView, CtlKind::HexView, 24, 88, 232, 84, ""},
            {IDC_STATIC, CtlKind::Static, 24, 182, 44, 10, "Secure code"},
            {kSecureCode, CtlKind::HexEdit, 70, 180, 40, 14, "", kNone, 3},
            {kReadConfig, CtlKind::Button, 116, 180, 42, 14, "读卡"},
            {kWriteConfig, CtlKind::Button, 162, 180, 42, 14, "写卡"},
            {IDC_STATIC, CtlKind::Static, 276, 64, 60, 10, "User Zone"},
            {kUserView, CtlKind::HexView, 276, 88, 232, 160, ""},
            {IDC_STATIC, CtlKind::Static, 514, 88, 36, 10, "Zone"},
            {kZoneList, CtlKind::ComboList, 514, 100, 36, 120, ""},
            {IDC_STATIC, CtlKind::Static, 514, 120, 36, 10, "Password"},
            {kPasswordSetList, CtlKind::ComboList, 514, 132, 36, 160, ""},
            {kPassword, CtlKind::HexEdit, 514, 152, 36, 14, "", kNone, 3},
            {kReadUser, CtlKind::Button, 276, 256, 42, 14, "读卡"},
            {kWriteUser, CtlKind::Button, 322, 256, 42, 14, "写卡"},
        }};
    return t;
}
