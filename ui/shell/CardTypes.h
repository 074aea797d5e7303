// Card type codes: the value of the CurCard setting, the card menu command
// that chooses each, its label in the card menu, and the name shown in the
// title and the status bar. Also the card menu table: which entries the
// card menu offers.
#pragma once

#include <QString>

#include <span>

// Card type codes by card.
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

// The number a card code stands for (the CurCard setting, the panel table).
constexpr int Code(CardCode code) { return static_cast<int>(code); }

inline constexpr int kSettingsCardType = Code(CardCode::Settings);
inline constexpr int kCardTypeCount = 26;     // codes 0 to 25

struct CardType {
    int code;
    int command;           // menu command that chooses it
    const char *menuLabel; // label in the Chinese card menu (UTF-8)
    const char *name;      // card type name (the same in both languages)
};

// The card type of a code 0 to 25; nullptr for any other code.
const CardType *FindCardType(int code);
// The code a card menu command chooses; -1 when it chooses none.
int CardCodeOfCommand(int command);
// The command that chooses a code; 0 when none does.
int CommandOfCardCode(int code);

// The name shown for a code: its card type name for 0 to 25, "设置" for the
// settings panel, empty for anything else (no table entry is indexed then).
QString CardTypeName(int code);

// One entry of the card menu table: the code and whether the menu offers it.
struct CardMenuFlag {
    int code;
    bool offered;
};

// The card menu table, group by group, each in menu order.
std::span<const CardMenuFlag> CardMenuIso14443A();
std::span<const CardMenuFlag> CardMenuIso14443B();
std::span<const CardMenuFlag> CardMenuIso15693();
std::span<const CardMenuFlag> CardMenuIso7816();
std::span<const CardMenuFlag> CardMenuAt24();
CardMenuFlag CardMenuSam();

// True when any entry of the group is offered.
bool AnyOffered(std::span<const CardMenuFlag> group);
