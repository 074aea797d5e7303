// Template 146: the ISO 15693 panel. UID slots with their radios (listed
// together: consecutive radios make one group), the inventory and system
// information buttons, DSFID and AFI rows on top; below, the memory view
// (4 bytes a line, 16 lines a page) with room for its labels, the status
// column and the scroll bar, then the block list and the memory buttons.
#include "ui/panels/iso15693/T146_Iso15693Ids.h"

using namespace ids::iso15693;

const DialogTemplate &Template146() {
    static const DialogTemplate t = WithCaptions({
        kTemplate, 300, 290,
        {
            {IDC_STATIC, CtlKind::GroupBox, 4, 2, 292, 284, ""},
            {kUidRadios[0], CtlKind::Radio, 12, 13, 30, 12, "UID", kGroup},
            {kUidRadios[1], CtlKind::Radio, 12, 29, 30, 12, "UID", kNone},
            {kUidRadios[2], CtlKind::Radio, 12, 45, 30, 12, "UID", kNone},
            {kUidRadios[3], CtlKind::Radio, 12, 61, 30, 12, "UID", kNone},
            {kUidSlots[0], CtlKind::HexEdit, 44, 12, 100, 14, "", kNone, 8},
            {kUidSlots[1], CtlKind::HexEdit, 44, 28, 100, 14, "", kNone, 8},
            {kUidSlots[2], CtlKind::HexEdit, 44, 44, 100, 14, "", kNone, 8},
            {kUidSlots[3], CtlKind::HexEdit, 44, 60, 100, 14, "", kNone, 8},
            {kStatus0 + 0, CtlKind::HexEdit, 146, 110, 18, 9, "", kNone, 1},
            {kStatus0 + 1, CtlKind::HexEdit, 146, 119, 18, 9, "", kNone, 1},
            {kStatus0 + 2, CtlKind::HexEdit, 146, 128, 18, 9, "", kNone, 1},
            {kStatus0 + 3, CtlKind::HexEdit, 146, 137, 18, 9, "", kNone, 1},
            {kStatus0 + 4, CtlKind::HexEdit, 146, 146, 18, 9, "", kNone, 1},
            {kStatus0 + 5, CtlKind::HexEdit, 146, 155, 18, 9, "", kNone, 1},
            {kStatus0 + 6, CtlKind::HexEdit, 146, 164, 18, 9, "", kNone, 1},
            {kStatus0 + 7, CtlKind::HexEdit, 146, 173, 18, 9, "", kNone, 1},
            {kStatus0 + 8, CtlKind::HexEdit, 146, 182, 18, 9, "", kNone, 1},
            {kStatus0 + 9, CtlKind::HexEdit, 146, 191, 18, 9, "", kNone, 1},
            {kStatus0 + 10, CtlKind::HexEdit, 146, 200, 18, 9, "", kNone, 1},
            {kStatus0 + 11, CtlKind::HexEdit, 146, 209, 18, 9, "", kNone, 1},
            {kStatus0 + 12, CtlKind::HexEdit, 146, 218, 18, 9, "", kNone, 1},
            {kStatus0 + 13, CtlKind::HexEdit, 146, 227, 18, 9, "", kNone, 1},
            {kStatus0 + 14, CtlKind::HexEdit, 146, 236, 18, 9, "", kNone, 1},
            {kStatus0 + 15, CtlKind::HexEdit, 146, 245, 18, 9, "", kNone, 1},
            {kInventory, CtlKind::Button, 160, 12, 60, 14, ""},
            {kGetInformation, CtlKind::Button, 226, 12, 64, 14, ""},
            {kDsfidLabel, CtlKind::Static, 160, 37, 30, 12, "DSFID"},
            {kDsfid, CtlKind::HexEdit, 192, 36, 24, 14, "", kNone, 1},
            {kWriteDsfid, CtlKind::Button, 220, 36, 34, 14, ""},
            {kLockDsfid, CtlKind::Button, 256, 36, 34, 14, ""},
            {kAfiLabel, CtlKind::Static, 160, 57, 30, 12, "AFI"},
            {kAfi, CtlKind::HexEdit, 192, 56, 24, 14, "", kNone, 1},
            {kWriteAfi, CtlKind::Button, 220, 56, 34, 14, ""},
            {kLockAfi, CtlKind::Button, 256, 56, 34, 14, ""},
            {kStatusLabel, CtlKind::Static, 140, 92, 34, 12, ""},
            {kMemoryView, CtlKind::HexView, 40, 108, 100, 150, ""},
            {kPageScroll, CtlKind::ScrollBar, 168, 108, 10, 150, ""},
            {kBlockLabel, CtlKind::Static, 190, 110, 30, 12, ""},
            {kBlockList, CtlKind::ComboList, 222, 108, 40, 14, ""},
            {kRead, CtlKind::Button, 190, 180, 60, 14, ""},
            {kWrite, CtlKind::Button, 190, 200, 60, 14, ""},
            {kLock, CtlKind::Button, 190, 220, 60, 14, ""},
        }}, kCaptions);
    return t;
}
