// Template 144: the SR176 panel. The 16 blocks of 2 bytes in two columns of
// eight under the chip ID line; block list and lock register below.
#include "resources/templates/Templates.h"
#include "resources/templates/ids/T144_Sr176Ids.h"

using namespace ids::sr176;

namespace {
const char *const kBlockNames[] = {"block0", "block1", "block2",  "block3",  "block4",  "block5",
                                   "block6", "block7", "block8",  "block9",  "block10", "block11",
                                   "block12", "block13", "block14", "block15"};

// Blocks 0..7 in the left column, 8..15 in the right one.
std::vector<CtlSpec> Controls() {
    std::vector<CtlSpec> c{
        {kFrame, CtlKind::GroupBox, 4, 2, 292, 212, ""},
        {IDC_STATIC, CtlKind::Static, 10, 14, 40, 10, "Chip - ID"},
        {kChipId, CtlKind::HexEdit, 52, 12, 60, 12, ""},
        {kRequest, CtlKind::Button, 170, 11, 56, 14, "寻卡"},
        {kRead, CtlKind::Button, 230, 11, 56, 14, "读卡"},
        {IDC_STATIC, CtlKind::Static, 50, 32, 50, 10, "byte0-byte1"},
        {IDC_STATIC, CtlKind::Static, 188, 32, 50, 10, "byte0-byte1"},
    };
    for (int block = 0; block < 16; ++block) {
        const int x = block < 8 ? 14 : 152;
        const int y = 44 + 16 * (block % 8);
        c.push_back({IDC_STATIC, CtlKind::Static, x, y + 1, 34, 10, kBlockNames[block]});
        c.push_back({BlockField(block), CtlKind::HexEdit, x + 36, y, 50, 12, "", kNone, 2});
    }
    const std::vector<CtlSpec> bottom{
        {IDC_STATIC, CtlKind::Static, 10, 178, 50, 10, "Block address"},
        {kBlockList, CtlKind::ComboList, 62, 176, 36, 14, ""},
        {kWrite, CtlKind::Button, 104, 176, 56, 14, "写卡"},
        {IDC_STATIC, CtlKind::Static, 10, 196, 50, 10, "Lock_REG"},
        {kLockReg, CtlKind::HexEdit, 62, 194, 36, 12, "", kNone, 1},
        {kLock, CtlKind::Button, 104, 194, 56, 14, "块锁定"},
    };
    c.insert(c.end(), bottom.begin(), bottom.end());
    return c;
}
} // namespace

const DialogTemplate &Template144() {
    static const DialogTemplate t{kTemplate, 300, 220, Controls()};
    return t;
}
