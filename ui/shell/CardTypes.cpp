#include "ui/shell/CardTypes.h"

#include "app/Settings.h"

#include <algorithm>
#include <array>

namespace {
// Indexed by code. Note the space in "Mifare_ Std S70" and the trailing one
// of "Mifare_Pro(X) ": the names are shown as they have always been.
constexpr std::array<CardType, kCardTypeCount> kCardTypes = {{
    {0, 32787, "Mifare_UltraLight", "Mifare_UltraLight"},
    {1, 32774, "Mifare_Std S50", "Mifare_Std S50"},
    {2, 32810, "Mifare_Std S70", "Mifare_ Std S70"},
    {3, 32776, "AT88RF020", "AT88RF020"},
    {4, 32788, "SR176", "SR176"},
    {5, 32789, "SRIX4K", "SRIX4K"},
    {6, 32786, "Mifare_Pro(X)", "Mifare_Pro(X) "},
    {7, 32811, "SmartCard", "SmartCard"},
    {8, 32815, "TRH1064", "TRH1064"},
    {9, 32790, "Tag_it", "Tag_it"},
    {10, 32812, "I.CODE SLI", "I.CODE SLI"},
    {11, 32780, "SAM", "SAM"},
    {12, 32792, "CPU 卡", "CPU Card"},
    {13, 32793, "AT24C01", "AT24C01"},
    {14, 32794, "AT24C02", "AT24C02"},
    {15, 32795, "AT24C04", "AT24C04"},
    {16, 32796, "AT24C08", "AT24C08"},
    {17, 32797, "AT24C16", "AT24C16"},
    {18, 32798, "AT24C32", "AT24C32"},
    {19, 32799, "AT24C64", "AT24C64"},
    {20, 32800, "AT88SC1608", "AT88SC1608"},
    {21, 32802, "SHC1102", "SHC1102"},
    {22, 32804, "SRF55V02P", "SRF55V02P"},
    {23, 32805, "SRF55V10P", "SRF55V10P"},
    {24, 32813, "Mifare_DesFire", "Mifare_DesFire"},
    {25, 32814, "test", "Test"},
}};

// The settings panel's name in each language, as its menu entry reads.
constexpr const char *kSettingsTitle[kLanguageCount] = {"设置", "Port Set"};

// AT88SC1608 and the AT24C entries are not offered: those panels are reached
// only through a stored CurCard.
constexpr CardMenuFlag kIso14443A[] = {{21, true}, {0, true}, {1, true}, {2, true}, {24, true}, {6, true}};
constexpr CardMenuFlag kIso14443B[] = {{4, true}, {5, true}, {3, true}, {7, true}, {8, true}};
constexpr CardMenuFlag kIso15693[] = {{10, true}, {9, true}, {22, true}, {23, true}};
constexpr CardMenuFlag kIso7816[] = {{20, false}, {12, true}};
constexpr CardMenuFlag kAt24[] = {{13, false}, {14, false}, {15, false}, {16, false},
                                  {17, false}, {18, false}, {19, false}};
constexpr CardMenuFlag kSam = {11, true};
} // namespace

const CardType *FindCardType(int code) {
    if (code < 0 || code >= kCardTypeCount) return nullptr;
    return &kCardTypes[static_cast<size_t>(code)];
}

int CardCodeOfCommand(int command) {
    auto it = std::find_if(kCardTypes.begin(), kCardTypes.end(),
                           [command](const CardType &t) { return t.command == command; });
    return it == kCardTypes.end() ? -1 : it->code;
}

int CommandOfCardCode(int code) {
    const CardType *type = FindCardType(code);
    return type ? type->command : 0;
}

QString CardTypeName(int code) {
    if (code == kSettingsCardType) {
        const uint32_t language = g_nLanguage < kLanguageCount ? g_nLanguage : 0;
        return QString::fromUtf8(kSettingsTitle[language]);
    }
    const CardType *type = FindCardType(code);
    return type ? QString::fromUtf8(type->name) : QString();
}

std::span<const CardMenuFlag> CardMenuIso14443A() { return kIso14443A; }
std::span<const CardMenuFlag> CardMenuIso14443B() { return kIso14443B; }
std::span<const CardMenuFlag> CardMenuIso15693() { return kIso15693; }
std::span<const CardMenuFlag> CardMenuIso7816() { return kIso7816; }
std::span<const CardMenuFlag> CardMenuAt24() { return kAt24; }
CardMenuFlag CardMenuSam() { return kSam; }

bool AnyOffered(std::span<const CardMenuFlag> group) {
    return std::any_of(group.begin(), group.end(), [](const CardMenuFlag &f) { return f.offered; });
}
