// Template 143: the Mifare UltraLight panel. Pages 0..7 and 8..15 in two
// columns; page 2 in two halves.
#include "resources/templates/Templates.h"

const DialogTemplate &Template143() {
    static const DialogTemplate t{
        143, 338, 204,
        {
            {IDC_STATIC, CtlKind::GroupBox, 4, 2, 330, 196, ""},
            {1133, CtlKind::Static, 10, 13, 62, 12, "SN0.......SN6"},
            {1079, CtlKind::HexEdit, 74, 12, 96, 14, ""},
            {1077, CtlKind::Button, 176, 12, 50, 14, "寻卡.ALL"},
            {1066, CtlKind::Button, 230, 12, 50, 14, "寻卡.IDL"},
            {1063, CtlKind::Button, 284, 12, 44, 14, "休眠"},
            {IDC_STATIC, CtlKind::Static, 14, 37, 34, 12, "PAGE0"},
            {1082, CtlKind::HexEdit, 50, 36, 74, 14, "", kNone, 4},
            {IDC_STATIC, CtlKind::Static, 14, 53, 34, 12, "PAGE1"},
            {1083, CtlKind::HexEdit, 50, 52, 74, 14, "", kNone, 4},
            {IDC_STATIC, CtlKind::Static, 14, 69, 34, 12, "PAGE2"},
            {1084, CtlKind::HexEdit, 50, 68, 36, 14, "", kNone, 2},
            {1085, CtlKind::HexEdit, 88, 68, 36, 14, "", kNone, 2},
            {IDC_STATIC, CtlKind::Static, 14, 85, 34, 12, "PAGE3"},
            {1086, CtlKind::HexEdit, 50, 84, 74, 14, "", kNone, 4},
            {IDC_STATIC, CtlKind::Static, 14, 101, 34, 12, "PAGE4"},
            {1087, CtlKind::HexEdit, 50, 100, 74, 14, "", kNone, 4},
            {IDC_STATIC, CtlKind::Static, 14, 117, 34, 12, "PAGE5"},
            {1088, CtlKind::HexEdit, 50, 116, 74, 14, "", kNone, 4},
            {IDC_STATIC, CtlKind::Static, 14, 133, 34, 12, "PAGE6"},
            {1089, CtlKind::HexEdit, 50, 132, 74, 14, "", kNone, 4},
            {IDC_STATIC, CtlKind::Static, 14, 149, 34, 12, "PAGE7"},
            {1090, CtlKind::HexEdit, 50, 148, 74, 14, "", kNone, 4},
            {IDC_STATIC, CtlKind::Static, 176, 37, 34, 12, "PAGE8"},
            {1091, CtlKind::HexEdit, 212, 36, 74, 14, "", kNone, 4},
            {IDC_STATIC, CtlKind::Static, 176, 53, 34, 12, "PAGE9"},
            {1092, CtlKind::HexEdit, 212, 52, 74, 14, "", kNone, 4},
            {IDC_STATIC, CtlKind::Static, 176, 69, 34, 12, "PAGE10"},
            {1093, CtlKind::HexEdit, 212, 68, 74, 14, "", kNone, 4},
            {IDC_STATIC, CtlKind::Static, 176, 85, 34, 12, "PAGE11"},
            {1094, CtlKind::HexEdit, 212, 84, 74, 14, "", kNone, 4},
            {IDC_STATIC, CtlKind::Static, 176, 101, 34, 12, "PAGE12"},
            {1095, CtlKind::HexEdit, 212, 100, 74, 14, "", kNone, 4},
            {IDC_STATIC, CtlKind::Static, 176, 117, 34, 12, "PAGE13"},
            {1096, CtlKind::HexEdit, 212, 116, 74, 14, "", kNone, 4},
            {IDC_STATIC, CtlKind::Static, 176, 133, 34, 12, "PAGE14"},
            {1097, CtlKind::HexEdit, 212, 132, 74, 14, "", kNone, 4},
            {IDC_STATIC, CtlKind::Static, 176, 149, 34, 12, "PAGE15"},
            {1098, CtlKind::HexEdit, 212, 148, 74, 14, "", kNone, 4},
            {1134, CtlKind::Static, 14, 175, 30, 12, "页地址"},
            {1078, CtlKind::ComboList, 48, 174, 40, 14, ""},
            {1080, CtlKind::Button, 176, 174, 50, 14, "读卡"},
            {1081, CtlKind::Button, 230, 174, 50, 14, "写卡"},
        }};
    return t;
}
