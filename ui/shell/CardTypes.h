// Card types: the names of the card codes, and the card catalog the program
// hands the shell: one row per code, with its menu entry (command, group,
// label), the name shown in the title and the status bar, and the maker of
// its panel. The rows themselves are the program's (ui/main/CardCatalog.cpp):
// the shell reads them and never includes a panel.
#pragma once

#include "ui/shell/PanelFactory.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

// The card codes the program's code names: the value of the CurCard setting.
enum class CardCode : int {
    UltraLight = 0,
    MifareS50 = 1,
    MifareS70 = 2,
    At88rf020 = 3,
    Sr176 = 4,
    Srix4k = 5,
    MifarePro = 6,
    SmartCard = 7,
    Trh1064 = 8,
    TagIt = 9,
    IcodeSli = 10,
    Sam = 11,
    CpuCard = 12,
    At24c01 = 13,
    At24c02 = 14,
    At24c04 = 15,
    At24c08 = 16,
    At24c16 = 17,
    At24c32 = 18,
    At24c64 = 19,
    At88sc1608 = 20,
    Shc1102 = 21,
    Srf55v02p = 22,
    Srf55v10p = 23,
    MifareDesfire = 24,
    Test = 25,
    Settings = 255, // the port settings panel
};

// The number a card code stands for (the CurCard setting, the catalog).
constexpr int Code(CardCode code) { return static_cast<int>(code); }

inline constexpr int kSettingsCardType = Code(CardCode::Settings);

// Where a row's entry stands: a group of the card menu (in the order of the
// rows), the Set menu (the test panel), or no menu at all (the settings
// panel, which the Set menu's own command shows).
enum class MenuGroup { Iso14443A, Iso14443B, Iso15693, Iso7816, At24, Sam, SetMenu, None };

// What a panel maker is asked for: the row's code, the display's width in
// pixels, the panel's parent.
struct PanelRequest {
    int code;
    int screenWidth;
    QWidget *parent;
};

// One row of the catalog: everything about one card code.
struct CardType {
    int code;
    int command;           // menu command that chooses it; 0: none
    MenuGroup group;
    const char *menuLabel; // label of its entry in the Chinese menu (UTF-8)
    const char *name;      // card type name (the same in both languages; the
                           // settings panel's is its English menu label)
    PanelChoice (*make)(const PanelRequest &request); // its panel, constructed
};

// The catalog the program uses (not owned; it outlives every window).
void UseCardCatalog(std::span<const CardType> rows);
std::span<const CardType> CardCatalog();

// The row of a code; nullptr for a code the catalog has no row for.
const CardType *FindCardType(int code);
// The code a card menu command chooses; -1 when it chooses none.
int CardCodeOfCommand(int command);
// The command that chooses a code; 0 when none does.
int CommandOfCardCode(int code);

// The name shown for a code: its card type name; for the settings panel
// its menu label in the language (0 Chinese, 1 English); empty for a code
// without a row.
QString CardTypeName(int code, uint32_t language);

// The codes of a menu group, in the order of the rows.
std::vector<int> CardMenuCodes(MenuGroup group);

// The panel of a code, made by its row's maker; no panel for a code
// without a row. The program's PanelFactory.
PanelChoice CreatePanelFromCatalog(int code, int screenWidth, QWidget *parent);
