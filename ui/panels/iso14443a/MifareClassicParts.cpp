/*
 * Adds controls and their captions to a DialogTemplate for the Mifare Classic panels: the serial
 * line with its request and halt buttons and the purse group, the key file buttons, and a sector
 * window. Each function appends to t.controls and then to t.captions, so the order of the calls
 * sets the order of the controls. Captions pair a Chinese and an English text with a control id.
 * Positions in a sector window are offsets from the x and y passed in.
 */
#include "ui/panels/iso14443a/MifareClassicParts.h"

namespace mifare_template {
using namespace ids::mifare_classic;

namespace {
// The same width as the purse group's box.
constexpr int kWindowWidth = 236;
constexpr int kRowLabelWidth = 13;
constexpr int kRowWidth = 212;

// Row numbers are labels: texts that must outlive the template.
const char *RowNumber(int row) {
    // The table covers rows 0 to 15, enough for the 15 data rows of a 16-block sector and the
    // trailer's label.
    static const char *const kNumbers[] = {"0", "1", "2",  "3",  "4",  "5",  "6",  "7",
                                           "8", "9", "10", "11", "12", "13", "14", "15"};
    return kNumbers[row];
}
} // namespace

// The idle request, halt and hex value label ids come from the caller; every other id comes from
// ids::mifare_classic.
void AppendSerialAndPurse(DialogTemplate &t, int idleRequestId, int haltId, int hexValueLabelId) {
    // The key A radio carries kGroup, which marks where the pair of radios begins.
    t.controls.insert(t.controls.end(), {
        {IDC_STATIC, CtlKind::Static, 8, 7, 16, 12, "SN"},
        {kSerial, CtlKind::HexEdit, 26, 6, 72, 14, ""},
        {kRequest, CtlKind::Button, 106, 6, 58, 14, ""},
        {idleRequestId, CtlKind::Button, 170, 6, 58, 14, ""},
        {haltId, CtlKind::Button, 234, 6, 50, 14, ""},
        {kPurseGroup, CtlKind::GroupBox, 6, 28, 236, 134, ""},
        {kPurseSectorLabel, CtlKind::Static, 12, 40, 28, 12, ""},
        {kPurseSector, CtlKind::ComboList, 42, 39, 40, 14, ""},
        {kPurseBlockLabel, CtlKind::Static, 90, 40, 22, 12, ""},
        {kPurseBlock, CtlKind::ComboList, 114, 39, 36, 14, ""},
        {kPurseKeyA, CtlKind::Radio, 12, 58, 42, 12, "", kGroup},
        {kPurseKeyB, CtlKind::Radio, 56, 58, 42, 12, ""},
        {kPurseKeyLabel, CtlKind::Static, 104, 58, 20, 12, ""},
        {kPurseKey, CtlKind::HexEdit, 126, 57, 84, 14, "", kNone, 6},
        {kValueDecLabel, CtlKind::Static, 12, 80, 66, 12, ""},
        {kValueDec, CtlKind::DecimalEdit, 80, 79, 84, 14, "", kNone, 11},
        {hexValueLabelId, CtlKind::Static, 12, 100, 66, 12, ""},
        {kValueHex, CtlKind::HexEdit, 80, 99, 84, 14, "", kNone, 4},
        {kInitialize, CtlKind::Button, 12, 132, 52, 14, ""},
        {kIncrement, CtlKind::Button, 68, 132, 52, 14, ""},
        {kDecrement, CtlKind::Button, 124, 132, 52, 14, ""},
        {kBalance, CtlKind::Button, 180, 132, 52, 14, ""},
    });
    t.captions.insert(t.captions.end(), {
        {kRequest, "寻卡.ALL", "Request"},
        {idleRequestId, "寻卡.IDL", "ReqIDL"},
        {haltId, "休眠", "Halt"},
        {kPurseGroup, "钱包功能", "Purse Function"},
        {kPurseSectorLabel, "扇区号", "Sector"},
        {kPurseBlockLabel, "块号", "Block"},
        {kPurseKeyA, "A 密钥", "KeyA"},
        {kPurseKeyB, "B 密钥", "KeyB"},
        {kPurseKeyLabel, "密钥", "Key"},
        {kValueDecLabel, "金额(十进制)", "Value(Dec)"},
        {hexValueLabelId, "金额(十六进制)", "Value(Hex)"},
        {kInitialize, "初始化", "Initialize"},
        {kIncrement, "充值", "Increment"},
        {kDecrement, "扣款", "Decrement"},
        {kBalance, "读余额", "Balance"},
    });
}

void AppendKeyButtons(DialogTemplate &t, int x, int y) {
    // The second button sits 66 units to the right of the first: its 62-unit width plus a 4-unit
    // gap.
    t.controls.insert(t.controls.end(), {
        {kLoadKeys, CtlKind::Button, x, y, 62, 14, ""},
        {kFindKeys, CtlKind::Button, x + 66, y, 62, 14, ""},
    });
    t.captions.insert(t.captions.end(), {
        {kLoadKeys, "载入密钥...", "Load keys..."},
        {kFindKeys, "查找密钥...", "Find keys..."},
    });
}

void AppendSectorWindow(DialogTemplate &t, const SectorWindowIds &ids, int x, int y, int height,
                        int rowPitch) {
    std::vector<CtlSpec> &c = t.controls;
    c.insert(c.end(), {
        {ids.group, CtlKind::GroupBox, x, y, kWindowWidth, height, ""},
        {ids.sectorLabel, CtlKind::Static, x + 6, y + 12, 28, 12, ""},
        {ids.sectorList, CtlKind::ComboList, x + 36, y + 11, 40, 14, ""},
        {ids.blockLabel, CtlKind::Static, x + 84, y + 12, 22, 12, ""},
        {ids.blockList, CtlKind::ComboList, x + 108, y + 11, 36, 14, ""},
        {ids.radioKeyA, CtlKind::Radio, x + 6, y + 30, 42, 12, "", kGroup},
        {ids.radioKeyB, CtlKind::Radio, x + 50, y + 30, 42, 12, ""},
        {ids.keyLabel, CtlKind::Static, x + 98, y + 30, 20, 12, ""},
        {ids.key, CtlKind::HexEdit, x + 120, y + 29, 84, 14, "", kNone, 6},
    });
    // There is one row for each data row id: 3 in a 4-block sector, 15 in a 16-block one.
    const int rows = static_cast<int>(ids.dataRows.size());
    // The first row lies 47 units below the window's top, and each later row rowPitch further
    // down; with a pitch of 16, row 2 is at y + 79.
    const auto rowTop = [&](int row) { return y + 47 + rowPitch * row; };
    const auto rowLabel = [&](int row) {
        // Each row label sits 1 unit lower than its row, right-aligned, and shows the row's
        // number.
        return CtlSpec{IDC_STATIC, CtlKind::Static, x + 4, rowTop(row) + 1, kRowLabelWidth, 12, RowNumber(row), kRight};
    };
    for (int row = 0; row < rows; ++row) {
        c.push_back(rowLabel(row));
        c.push_back({ids.dataRows[row], CtlKind::HexEdit, x + 18, rowTop(row), kRowWidth, 14, "", kNone, 16});
    }
    // The trailer takes the slot after the last data row, and its label shows that number; with 3
    // data rows, the trailer is labelled "3".
    const int trailer = rowTop(rows);
    // Key A, the access bits and key B fill x + 18 to x + 230, the same span as a data row (18 +
    // 212). The buttons sit 18 units below the trailer row, and the height passed in must leave
    // room for them.
    c.insert(c.end(), {
        rowLabel(rows),
        {ids.trailerKeyA, CtlKind::HexEdit, x + 18, trailer, 81, 14, "", kNone, 6},
        {ids.trailerAccessBits, CtlKind::HexEdit, x + 100, trailer, 48, 14, "", kNone, 4},
        {ids.trailerKeyB, CtlKind::HexEdit, x + 149, trailer, 81, 14, "", kNone, 6},
        {ids.read, CtlKind::Button, x + 18, trailer + 18, 60, 14, ""},
        {ids.write, CtlKind::Button, x + 84, trailer + 18, 60, 14, ""},
        {ids.access, CtlKind::Button, x + 150, trailer + 18, 80, 14, ""},
    });
    t.captions.insert(t.captions.end(), {
        {ids.group, "操作窗口", "Operation Window"},
        {ids.sectorLabel, "扇区号", "Sector"},
        {ids.blockLabel, "块号", "Block"},
        {ids.radioKeyA, "A 密钥", "KeyA"},
        {ids.radioKeyB, "B 密钥", "KeyB"},
        {ids.keyLabel, "密钥", "Key"},
        {ids.read, "读卡", "Read Sector"},
        {ids.write, "写卡", "Write Block"},
        {ids.access, "访问条件...", "Access bits..."},
    });
}

} // namespace mifare_template
