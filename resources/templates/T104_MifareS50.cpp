// Template 104: the Mifare Classic 1K panel. The purse and window 1 side by
// side, windows 2 and 3 below them.
#include "resources/templates/MifareClassicParts.h"
#include "resources/templates/Templates.h"

namespace {
DialogTemplate Build() {
    using namespace mifare_template;
    DialogTemplate t{104, 490, 310, {}};
    AppendSerialAndPurse(t.controls, 1236, 1237, 1114);
    AppendSectorWindow(t.controls,
                       {1111, 1099, 1061, 1100, 1094, 1064, 1065, 1101, 1004, {1076, 1077, 1078}, 1085, 1086, 1087,
                        1070, 1073},
                       248, 28, 134, 16);
    AppendSectorWindow(t.controls,
                       {1112, 1102, 1062, 1103, 1095, 1066, 1067, 1104, 1005, {1079, 1081, 1083}, 1090, 1092, 1089,
                        1071, 1074},
                       6, 170, 134, 16);
    AppendSectorWindow(t.controls,
                       {1113, 1105, 1063, 1106, 1096, 1068, 1069, 1107, 1006, {1080, 1082, 1084}, 1091, 1093, 1088,
                        1072, 1075},
                       248, 170, 134, 16);
    return t;
}
} // namespace

const DialogTemplate &Template104() {
    static const DialogTemplate t = Build();
    return t;
}
