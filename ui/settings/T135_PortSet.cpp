// The port and reader settings panel: port (a serial port or a PC/SC
// reader) and baud, reader information,
// light, device mark, beep, antenna, clock and the supported card families.
#include "ui/settings/T135_PortSetIds.h"

using namespace ids::port_set;

const DialogTemplate &Template135() {
    static const DialogTemplate t = WithCaptions({
        kTemplate, 448, 322,
        {
            // Port setting
            {kPortGroup, CtlKind::GroupBox, 7, 8, 226, 66, ""},
            {kPortLabel, CtlKind::Static, 15, 22, 34, 10, ""},
            {kPort, CtlKind::ComboList, 52, 20, 118, 14, ""},
            {kBaudLabel, CtlKind::Static, 15, 40, 34, 10, ""},
            {kBaud, CtlKind::ComboList, 52, 38, 70, 14, ""},
            {kConnect, CtlKind::Button, 175, 28, 50, 16, ""},
            {kPcscLabel, CtlKind::Static, 15, 58, 34, 10, ""},
            {kPcscState, CtlKind::Static, 52, 58, 176, 10, ""},
            // Reader information
            {kInfoGroup, CtlKind::GroupBox, 7, 80, 226, 56, ""},
            {kModelLabel, CtlKind::Static, 15, 95, 40, 10, ""},
            {kModel, CtlKind::Edit, 58, 93, 124, 14, "", kReadOnly},
            {kLibVersionLabel, CtlKind::Static, 15, 115, 40, 10, ""},
            {kLibVersion, CtlKind::Edit, 58, 113, 124, 14, "", kReadOnly},
            {kGetInfo, CtlKind::Button, 187, 102, 38, 16, ""},
            // Light
            {kLightGroup, CtlKind::GroupBox, 7, 142, 226, 36, ""},
            {kLightColourLabel, CtlKind::Static, 15, 158, 24, 10, ""},
            {kLightColour, CtlKind::ComboList, 42, 156, 70, 14, ""},
            {kLight, CtlKind::Button, 187, 155, 38, 16, ""},
            // Device mark
            {kMarkGroup, CtlKind::GroupBox, 7, 184, 226, 36, ""},
            {kDeviceMark, CtlKind::HexEdit, 15, 200, 50, 14, "", kNone, 2},
            {kReadMark, CtlKind::Button, 141, 199, 40, 16, ""},
            {kWriteMark, CtlKind::Button, 185, 199, 40, 16, ""},
            // Beep
            {kBeepGroup, CtlKind::GroupBox, 240, 8, 200, 36, ""},
            {kBeepTime, CtlKind::HexEdit, 248, 24, 30, 14, "", kNone, 1},
            {IDC_STATIC, CtlKind::Static, 282, 26, 40, 10, "X 10ms"},
            {kBeep, CtlKind::Button, 394, 23, 38, 16, ""},
            // Antenna
            {kAntennaGroup, CtlKind::GroupBox, 240, 50, 200, 36, ""},
            {kAntennaOn, CtlKind::Radio, 248, 67, 36, 10, "", kGroup},
            {kAntennaOff, CtlKind::Radio, 290, 67, 36, 10, ""},
            {kAntenna, CtlKind::Button, 394, 65, 38, 16, ""},
            // Clock: the date and time marks show where the panel puts its date and
            // time pickers, which the template has no kind for.
            {kClockGroup, CtlKind::GroupBox, 240, 92, 200, 128, ""},
            {kClockDate, CtlKind::Static, 248, 110, 112, 14, "", kHidden},
            {kWeekday, CtlKind::Static, 367, 112, 64, 10, ""},
            {kClockTime, CtlKind::Static, 248, 134, 112, 14, "", kHidden},
            {kReadClock, CtlKind::Button, 338, 198, 44, 16, ""},
            {kWriteClock, CtlKind::Button, 388, 198, 44, 16, ""},
            // Supported card families, one column per standard
            {kSupportGroup, CtlKind::GroupBox, 7, 228, 433, 86, ""},
            {kFirstSupportCard + 0, CtlKind::CheckBox, 17, 242, 135, 10, "SHC1102"},
            {kFirstSupportCard + 1, CtlKind::CheckBox, 17, 253, 135, 10, "Mifare_UltraLight"},
            {kFirstSupportCard + 2, CtlKind::CheckBox, 17, 264, 135, 10, "Mifare_Std S50"},
            {kFirstSupportCard + 3, CtlKind::CheckBox, 17, 275, 135, 10, "Mifare_Std S70"},
            {kFirstSupportCard + 4, CtlKind::CheckBox, 17, 286, 135, 10, "Mifare_DESFire"},
            {kFirstSupportCard + 5, CtlKind::CheckBox, 17, 297, 135, 10, "Mifare_Pro(X)"},
            {kFirstSupportCard + 6, CtlKind::CheckBox, 162, 242, 135, 10, "SR176"},
            {kFirstSupportCard + 7, CtlKind::CheckBox, 162, 253, 135, 10, "SRIX4K"},
            {kFirstSupportCard + 8, CtlKind::CheckBox, 162, 264, 135, 10, "AT88RF020"},
            {kFirstSupportCard + 9, CtlKind::CheckBox, 162, 275, 135, 10, "SmartCard(ISO14443B)"},
            {kFirstSupportCard + 10, CtlKind::CheckBox, 307, 242, 125, 10, "I.CODE SLI"},
            {kFirstSupportCard + 11, CtlKind::CheckBox, 307, 253, 125, 10, "Tag_it"},
            {kFirstSupportCard + 12, CtlKind::CheckBox, 307, 264, 125, 10, "SRF55V02P"},
            {kFirstSupportCard + 13, CtlKind::CheckBox, 307, 275, 125, 10, "SRF55V10P"},
        }}, kCaptions);
    return t;
}
