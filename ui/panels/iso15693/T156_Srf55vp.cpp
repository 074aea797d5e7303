// Template 156: the SRF55V02P and SRF55V10P panel. Four UID slots with
// their radios (listed together: consecutive radios make one group) and
// the buttons on top; below, the memory view (8 bytes a
// line, 16 lines a page) with room on its left for the block labels and
// above it for the column header, then the hidden byte column and the page
// scroll bar.
#include "ui/panels/iso15693/T156_Srf55vpIds.h"

using namespace ids::srf55vp;

const DialogTemplate &Template156() {
    static const DialogTemplate t = WithCaptions({
        kTemplate, 300, 260,
        {
            {IDC_STATIC, CtlKind::GroupBox, 4, 2, 292, 254, ""},
            {kUidRadios[0], CtlKind::Radio, 12, 13, 30, 12, "UID", kGroup},
            {kUidRadios[1], CtlKind::Radio, 12, 29, 30, 12, "UID", kNone},
            {kUidRadios[2], CtlKind::Radio, 12, 45, 30, 12, "UID", kNone},
            {kUidRadios[3], CtlKind::Radio, 12, 61, 30, 12, "UID", kNone},
            {kUidSlots[0], CtlKind::HexEdit, 44, 12, 110, 14, "", kNone, 8},
            {kUidSlots[1], CtlKind::HexEdit, 44, 28, 110, 14, "", kNone, 8},
            {kUidSlots[2], CtlKind::HexEdit, 44, 44, 110, 14, "", kNone, 8},
            {kUidSlots[3], CtlKind::HexEdit, 44, 60, 110, 14, "", kNone, 8},
            {kByteColumn[0], CtlKind::HexEdit, 222, 96, 18, 9, "", kNone, 1},
            {kByteColumn[1], CtlKind::HexEdit, 222, 105, 18, 9, "", kNone, 1},
            {kByteColumn[2], CtlKind::HexEdit, 222, 114, 18, 9, "", kNone, 1},
            {kByteColumn[3], CtlKind::HexEdit, 222, 123, 18, 9, "", kNone, 1},
            {kByteColumn[4], CtlKind::HexEdit, 222, 132, 18, 9, "", kNone, 1},
            {kByteColumn[5], CtlKind::HexEdit, 222, 141, 18, 9, "", kNone, 1},
            {kByteColumn[6], CtlKind::HexEdit, 222, 150, 18, 9, "", kNone, 1},
            {kByteColumn[7], CtlKind::HexEdit, 222, 159, 18, 9, "", kNone, 1},
            {kByteColumn[8], CtlKind::HexEdit, 222, 168, 18, 9, "", kNone, 1},
            {kByteColumn[9], CtlKind::HexEdit, 222, 177, 18, 9, "", kNone, 1},
            {kByteColumn[10], CtlKind::HexEdit, 222, 186, 18, 9, "", kNone, 1},
            {kByteColumn[11], CtlKind::HexEdit, 222, 195, 18, 9, "", kNone, 1},
            {kByteColumn[12], CtlKind::HexEdit, 222, 204, 18, 9, "", kNone, 1},
            {kByteColumn[13], CtlKind::HexEdit, 222, 213, 18, 9, "", kNone, 1},
            {kByteColumn[14], CtlKind::HexEdit, 222, 222, 18, 9, "", kNone, 1},
            {kByteColumn[15], CtlKind::HexEdit, 222, 231, 18, 9, "", kNone, 1},
            {kInventory, CtlKind::Button, 176, 12, 60, 14, ""},
            {kRead, CtlKind::Button, 176, 30, 60, 14, ""},
            {kWrite, CtlKind::Button, 176, 48, 60, 14, ""},
            {kMemoryView, CtlKind::HexView, 40, 94, 170, 150, ""},
            {kPageScroll, CtlKind::ScrollBar, 242, 94, 10, 150, ""},
        }}, kCaptions);
    return t;
}
