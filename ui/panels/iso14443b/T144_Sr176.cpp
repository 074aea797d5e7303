// Template 144: the SR176 panel. The 16 blocks of 2 bytes in two columns of
// eight under the chip ID line; block list and lock register below.
#include "ui/panels/iso14443b/T144_Sr176Ids.h"

using namespace ids::sr176;

namespace {
// Blocks 0..7 in the left column, 8..15 in the right one.
std::vector<CtlSpec> Controls() {
    std::vector<CtlSpec> c{
        {kFrame, CtlKind::GroupBox, 4, 2, 292, 212, ""},
        {kChipIdLabel, CtlKind::Static, 10, 14, 40, 10, ""},
        {kChipId, CtlKind::HexEdit, 52, 12, 60, 12, ""},
        {kRequest, CtlKind::Button, 170, 11, 56, 14, ""},
        {kRead, CtlKind::Button, 230, 11, 56, 14, ""},
        {kLeftByteHeader, CtlKind::Static, 50, 32, 50, 10, ""},
        {kRightByteHeader, CtlKind::Static, 188, 32, 50, 10, ""},
    };
    for (int block = 0; block < 16; ++block) {
        const int x = block < 8 ? 14 : 152;
        const int y = 44 + 16 * (block % 8);
        c.push_back({BlockLabel(block), CtlKind::Static, x, y + 1, 34, 10, ""});
        c.push_back({BlockField(block), CtlKind::HexEdit, x + 36, y, 50, 12, "", kNone, 2});
    }
    const std::vector<CtlSpec> bottom{
        {kBlockListLabel, CtlKind::Static, 10, 178, 50, 10, ""},
        {kBlockList, CtlKind::ComboList, 62, 176, 36, 14, ""},
        {kWrite, CtlKind::Button, 104, 176, 56, 14, ""},
        {kLockRegLabel, CtlKind::Static, 10, 196, 50, 10, ""},
        {kLockReg, CtlKind::HexEdit, 62, 194, 36, 12, "", kNone, 1},
        {kLock, CtlKind::Button, 104, 194, 56, 14, ""},
    };
    c.insert(c.end(), bottom.begin(), bottom.end());
    return c;
}
} // namespace

const DialogTemplate &Template144() {
    static const DialogTemplate t = WithCaptions({kTemplate, 300, 220, Controls()}, kCaptions);
    return t;
}
