#include "ui/shell/CardTypes.h"

#include <algorithm>

namespace {
std::span<const CardType> g_catalog;
} // namespace

void UseCardCatalog(std::span<const CardType> rows) { g_catalog = rows; }

std::span<const CardType> CardCatalog() { return g_catalog; }

const CardType *FindCardType(int code) {
    auto it = std::find_if(g_catalog.begin(), g_catalog.end(), [code](const CardType &t) { return t.code == code; });
    return it == g_catalog.end() ? nullptr : &*it;
}

int CardCodeOfCommand(int command) {
    if (command == 0) return -1;
    auto it = std::find_if(g_catalog.begin(), g_catalog.end(),
                           [command](const CardType &t) { return t.command == command; });
    return it == g_catalog.end() ? -1 : it->code;
}

int CommandOfCardCode(int code) {
    const CardType *type = FindCardType(code);
    return type ? type->command : 0;
}

QString CardTypeName(int code, uint32_t language) {
    const CardType *type = FindCardType(code);
    if (type == nullptr) return QString();
    if (code == kSettingsCardType && language != 1) return QString::fromUtf8(type->menuLabel);
    return QString::fromUtf8(type->name);
}

std::vector<int> CardMenuCodes(MenuGroup group) {
    std::vector<int> codes;
    for (const CardType &t : g_catalog)
        if (t.group == group) codes.push_back(t.code);
    return codes;
}

PanelChoice CreatePanelFromCatalog(int code, int screenWidth, QWidget *parent) {
    const CardType *type = FindCardType(code);
    if (type == nullptr || type->make == nullptr) return {};
    return type->make({code, screenWidth, parent});
}
