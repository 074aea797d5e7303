// The port and reader settings panel: port and baud, reader information,
// light, device mark, beep, antenna, clock and the supported card families.
#include "resources/templates/Templates.h"

const DialogTemplate &Template135() {
    static const DialogTemplate t{
        135, 420, 306,
        {
            // Port setting
            {1097, CtlKind::GroupBox, 7, 6, 200, 52, "端口设置"},
            {1227, CtlKind::Static, 15, 20, 34, 10, "端口值"},
            {1051, CtlKind::ComboList, 52, 18, 70, 14, ""},
            {1228, CtlKind::Static, 15, 38, 34, 10, "波特率"},
            {1052, CtlKind::ComboList, 52, 36, 70, 14, ""},
            {1053, CtlKind::Button, 148, 26, 50, 16, "连接"},
            // Reader information
            {1098, CtlKind::GroupBox, 7, 64, 200, 56, "产品信息"},
            {1229, CtlKind::Static, 15, 79, 40, 10, "产品序号"},
            {1056, CtlKind::Edit, 58, 77, 96, 14, "", kReadOnly},
            {1230, CtlKind::Static, 15, 99, 40, 10, "DLL版本"},
            {1058, CtlKind::Edit, 58, 97, 96, 14, "", kReadOnly},
            {1066, CtlKind::Button, 160, 86, 38, 16, "读取"},
            // Light
            {1099, CtlKind::GroupBox, 7, 126, 200, 36, "设置指示灯颜色"},
            {1197, CtlKind::Static, 15, 142, 24, 10, "颜色"},
            {1054, CtlKind::ComboList, 42, 140, 70, 14, ""},
            {1068, CtlKind::Button, 160, 139, 38, 16, "执行"},
            // Device mark
            {1100, CtlKind::GroupBox, 7, 168, 200, 36, "设备标记"},
            {1059, CtlKind::HexEdit, 15, 184, 50, 14, "", kNone, 2},
            {1063, CtlKind::Button, 114, 183, 40, 16, "读取"},
            {1064, CtlKind::Button, 158, 183, 40, 16, "写入"},
            // Beep
            {1101, CtlKind::GroupBox, 213, 6, 200, 36, "设置蜂鸣时间"},
            {1060, CtlKind::HexEdit, 221, 22, 30, 14, "", kNone, 1},
            {IDC_STATIC, CtlKind::Static, 255, 24, 40, 10, "X 10ms"},
            {1067, CtlKind::Button, 366, 21, 38, 16, "执行"},
            // Antenna
            {1102, CtlKind::GroupBox, 213, 48, 200, 36, "设置天线状态"},
            {1070, CtlKind::Radio, 221, 65, 36, 10, "开", kGroup},
            {1071, CtlKind::Radio, 263, 65, 36, 10, "关"},
            {1069, CtlKind::Button, 366, 63, 38, 16, "执行"},
            // Clock: 1188 and 1190 mark where the panel puts its date and
            // time pickers, which the template has no kind for.
            {1103, CtlKind::GroupBox, 213, 90, 200, 114, "时钟操作"},
            {1188, CtlKind::Static, 221, 108, 112, 14, "", kHidden},
            {1191, CtlKind::Static, 340, 110, 64, 10, ""},
            {1190, CtlKind::Static, 221, 132, 112, 14, "", kHidden},
            {1186, CtlKind::Button, 310, 182, 44, 16, "读取"},
            {1187, CtlKind::Button, 360, 182, 44, 16, "设置"},
            // Supported card families, one column per standard
            {1104, CtlKind::GroupBox, 7, 212, 406, 86, "可支持的卡"},
            {1213, CtlKind::CheckBox, 17, 226, 125, 10, "SHC1102"},
            {1214, CtlKind::CheckBox, 17, 237, 125, 10, "Mifare_UltraLight"},
            {1215, CtlKind::CheckBox, 17, 248, 125, 10, "Mifare_Std S50"},
            {1216, CtlKind::CheckBox, 17, 259, 125, 10, "Mifare_Std S70"},
            {1217, CtlKind::CheckBox, 17, 270, 125, 10, "Mifare_DESFire"},
            {1218, CtlKind::CheckBox, 17, 281, 125, 10, "Mifare_Pro(X)"},
            {1219, CtlKind::CheckBox, 152, 226, 125, 10, "SR176"},
            {1220, CtlKind::CheckBox, 152, 237, 125, 10, "SRIX4K"},
            {1221, CtlKind::CheckBox, 152, 248, 125, 10, "AT88RF020"},
            {1222, CtlKind::CheckBox, 152, 259, 125, 10, "SmartCard(ISO14443B)"},
            {1223, CtlKind::CheckBox, 287, 226, 118, 10, "I.CODE SLI"},
            {1224, CtlKind::CheckBox, 287, 237, 118, 10, "Tag_it"},
            {1225, CtlKind::CheckBox, 287, 248, 118, 10, "SRF55V02P"},
            {1226, CtlKind::CheckBox, 287, 259, 118, 10, "SRF55V10P"},
        }};
    return t;
}
