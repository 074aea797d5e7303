// Template 157: the Mifare Classic 4K panel. The purse and window 1 (the 32
// small sectors) on the left, window 2 (the 8 large sectors, 16 blocks
// each) on the right.
#include "resources/templates/MifareClassicParts.h"
#include "resources/templates/Templates.h"

namespace {
DialogTemplate Build() {
    using namespace mifare_template;
    DialogTemplate t{157, 490, 344, {}};
    AppendSerialAndPurse(t.controls, 1011, 1012, 1115);
    AppendSectorWindow(t.controls,
                       {1111, 1099, 1061, 1100, 1094, 1064, 1065, 1101, 1004, {1076, 1077, 1078}, 1085, 1086, 1087,
                        1070, 1073},
                       6, 170, 134, 16);
    AppendSectorWindow(t.controls,
                       {1112, 1102, 1062, 1103, 1095, 1066, 1067, 1104, 1005,
                        {1079, 1081, 1083, 1214, 1215, 1216, 1088, 1091, 1093, 1096, 1105, 1106, 1107, 1113, 1114},
                        1090, 1092, 1089, 1071, 1074},
                       248, 28, 310, 15);
    return t;
}
} // namespace

const DialogTemplate &Template157() {
    static const DialogTemplate t = Build();
    return t;
}
