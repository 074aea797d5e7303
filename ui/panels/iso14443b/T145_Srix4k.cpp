// Template 145: the SRIX4K panel. The controls stand in one column at the
// left, each caption above its field; the panel draws the block grid to
// the right of the chip ID caption, with its fields created at run time.
#include "ui/panels/iso14443b/T145_Srix4kIds.h"

using namespace ids::srix4k;

const DialogTemplate &Template145() {
    static const DialogTemplate t = WithCaptions({
        kTemplate, 520, 290,
        {
            {kChipIdLabel, CtlKind::Static, 8, 10, 90, 10, ""},
            {kChipId, CtlKind::HexEdit, 8, 22, 90, 12, ""},
            {kRequest, CtlKind::Button, 8, 38, 90, 14, ""},
            {kUidLabel, CtlKind::Static, 8, 60, 90, 10, "UID"},
            {kUid, CtlKind::HexEdit, 8, 72, 90, 12, ""},
            {kReadUid, CtlKind::Button, 8, 88, 90, 14, ""},
            {kRead, CtlKind::Button, 8, 110, 90, 14, ""},
            {kBlockLabel, CtlKind::Static, 8, 132, 90, 10, ""},
            {kBlockList, CtlKind::ComboList, 8, 144, 90, 14, ""},
            {kWrite, CtlKind::Button, 8, 162, 90, 14, ""},
            {kLockRegLabel, CtlKind::Static, 8, 184, 90, 10, ""},
            {kLockReg, CtlKind::HexEdit, 8, 196, 90, 12, "", kNone, 1},
            {kLock, CtlKind::Button, 8, 212, 90, 14, ""},
            {kSystemBlockLabel, CtlKind::Static, 8, 234, 90, 10, ""},
            {kSystemBlock, CtlKind::HexEdit, 8, 246, 90, 12, ""},
        }}, kCaptions);
    return t;
}
