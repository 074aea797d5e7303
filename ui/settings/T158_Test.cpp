// The raw transceive test panel: bytes to send, the CRC choice, the list of
// responses.
#include "ui/settings/T158_TestIds.h"

using namespace ids::test;

const DialogTemplate &Template158() {
    static const DialogTemplate t = WithCaptions({
        kTemplate, 372, 214,
        {
            {kDataLabel, CtlKind::Static, 7, 11, 44, 10, ""},
            {kData, CtlKind::HexEdit, 54, 9, 222, 14, "", kNone, 255},
            {kCrc, CtlKind::CheckBox, 284, 11, 34, 10, "CRC"},
            {kSend, CtlKind::Button, 324, 8, 40, 16, ""},
            {kResultsLabel, CtlKind::Static, 7, 31, 44, 10, ""},
            {kResults, CtlKind::ResultList, 7, 44, 357, 142, ""},
            {kClear, CtlKind::Button, 310, 192, 54, 16, ""},
        }}, kCaptions);
    return t;
}
