// Template 150: the AT24Cxx memory card panel. The hex view shows one page
// of sixteen rows of sixteen bytes, the scroll bar beside it picks the page,
// the buttons sit below. The panel moves the group at run time.
#include "ui/panels/contact/T150_At24Ids.h"

using namespace ids::at24;

const DialogTemplate &Template150() {
    static const DialogTemplate t = WithCaptions({
        kTemplate, 460, 250,
        {
            {kHexView, CtlKind::HexView, 60, 20, 270, 180, "", kBold},
            {kPageBar, CtlKind::ScrollBar, 332, 20, 10, 180, ""},
            {kReadCard, CtlKind::Button, 60, 210, 60, 16, ""},
            {kWriteCard, CtlKind::Button, 130, 210, 60, 16, ""},
        }}, kCaptions);
    return t;
}
