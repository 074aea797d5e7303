// Card type codes: the value of the CurCard setting, the card menu command
// that chooses each, its label in the card menu, and the name shown in the
// title and the status bar. Also the card menu table: which entries the
// card menu offers.
#pragma once

#include <QString>

#include <span>

inline constexpr int kSettingsCardType = 255; // the port settings panel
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
