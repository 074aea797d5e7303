// The raw transceive test panel: bytes to send, the CRC choice, the list of
// responses.
#include "resources/templates/Templates.h"

const DialogTemplate &Template158() {
    static const DialogTemplate t{
        158, 372, 214,
        {
            {1218, CtlKind::Static, 7, 11, 44, 10, "发送数据"},
            {1244, CtlKind::HexEdit, 54, 9, 222, 14, "", kNone, 255},
            {1243, CtlKind::CheckBox, 284, 11, 34, 10, "CRC"},
            {1241, CtlKind::Button, 324, 8, 40, 16, "发送"},
            {1219, CtlKind::Static, 7, 31, 44, 10, "返回结果"},
            {1062, CtlKind::ResultList, 7, 44, 357, 142, ""},
            {1068, CtlKind::Button, 310, 192, 54, 16, "清除结果"},
        }};
    return t;
}
