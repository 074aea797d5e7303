// The port and reader settings panel: port and baud, reader information,
// light, device mark, beep, antenna, clock and the supported card families.
#include "resources/templates/Templates.h"

const DialogTemplate &Template135() {
    static const DialogTemplate t{
        135, 448, 308,
        {
            // Port setting
            {1097, CtlKind::GroupBox, 7, 8, 226, 52, "端口设置"},
            {1227, CtlKind::Static, 15, 22, 34, 10, "端口值"},
            {1051, CtlKind::ComboList, 52, 20, 70, 14, ""},
            {1228, CtlKind::Static, 15, 40, 34, 10, "波特率"},
            {1052, CtlKind::ComboList, 52, 38, 70, 14, ""},
            {1053, CtlKind::Button, 175, 28, 50, 16, "连接"},
            // Reader information
            {1098, CtlKind::GroupBox, 7, 66, 226, 56, "产品信息"},
            {1229, CtlKind::Static, 15, 81, 40, 10, "产品序号"},
            {1056, CtlKind::Edit, 58, 79, 124, 14, "", kReadOnly},
            {1230, CtlKind::Static, 15, 101, 40, 10, "DLL版本"},
            {1058, CtlKind::Edit, 58, 99, 124, 14, "", kReadOnly},
            {1066, CtlKind::Button, 187, 88, 38, 16, "读取"},
            // Light
            {1099, CtlKind::GroupBox, 7, 128, 226, 36, "设置指示灯颜色"},
            {1197, CtlKind::Static, 15, 144, 24, 10, "颜色"},
            {1054, CtlKind::ComboList, 42, 142, 70, 14, ""},
            {1068, CtlKind::Button, 187, 141, 38, 16, "执行"},
            // Device mark
            {1100, CtlKind::GroupBox, 7, 170, 226, 36, "设备标记"},
            {1059, CtlKind::HexEdit, 15, 186, 50, 14, "", kNone, 2},
            {1063, CtlKind::Button, 141, 185, 40, 16, "读取"},
            {1064, CtlKind::Button, 185, 185, 40, 16, "写入"},
            // Beep
            {1101, CtlKind::GroupBox, 240, 8, 200, 36, "设置蜂鸣时间"},
            {1060, CtlKind::HexEdit, 248, 24, 30, 14, "", kNone, 1},
            {IDC_STATIC, CtlKind::Static, 282, 26, 40, 10, "X 10ms"},
            {1067, CtlKind::Button, 394, 23, 38, 16, "执行"},
            // Antenna
            {1102, CtlKind::GroupBox, 240, 50, 200, 36, "设置天线状态"},
            {1070, CtlKind::Radio, 248, 67, 36, 10, "开", kGroup},
            {1071, CtlKind::Radio, 290, 67, 36, 10, "关"},
            {1069, CtlKind::Button, 394, 65, 38, 16, "执行"},
            // Clock: 1188 and 1190 mark where the panel puts its date and
            // time pickers, which the template has no kind for.
            {1103, CtlKind::GroupBox, 240, 92, 200, 114, "时钟操作"},
            {1188, CtlKind::Static, 248, 110, 112, 14, "", kHidden},
            {1191, CtlKind::Static, 367, 112, 64, 10, ""},
            {1190, CtlKind::Static, 248, 134, 112, 14, "", kHidden},
            {1186, CtlKind::Button, 338, 184, 44, 16, "读取"},
            {1187, CtlKind::Button, 388, 184, 44, 16, "设置"},
            // Supported card families, one column per standard
            {1104, CtlKind::GroupBox, 7, 214, 433, 86, "可支持的卡"},
            {1213, CtlKind::CheckBox, 17, 228, 135, 10, "SHC1102"},
            {1214, CtlKind::CheckBox, 17, 239, 135, 10, "Mifare_UltraLight"},
            {1215, CtlKind::CheckBox, 17, 250, 135, 10, "Mifare_Std S50"},
            {1216, CtlKind::CheckBox, 17, 261, 135, 10, "Mifare_Std S70"},
            {1217, CtlKind::CheckBox, 17, 272, 135, 10, "Mifare_DESFire"},
            {1218, CtlKind::CheckBox, 17, 283, 135, 10, "Mifare_Pro(X)"},
            {1219, CtlKind::CheckBox, 162, 228, 135, 10, "SR176"},
            {1220, CtlKind::CheckBox, 162, 239, 135, 10, "SRIX4K"},
            {1221, CtlKind::CheckBox, 162, 250, 135, 10, "AT88RF020"},
            {1222, CtlKind::CheckBox, 162, 261, 135, 10, "SmartCard(ISO14443B)"},
            {1223, CtlKind::CheckBox, 307, 228, 125, 10, "I.CODE SLI"},
            {1224, CtlKind::CheckBox, 307, 239, 125, 10, "Tag_it"},
            {1225, CtlKind::CheckBox, 307, 250, 125, 10, "SRF55V02P"},
            {1226, CtlKind::CheckBox, 307, 261, 125, 10, "SRF55V10P"},
        }};
    return t;
}
