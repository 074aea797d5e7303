#include "driver/src/cards/CardType.h"

#include <array>

namespace vorlix {

namespace {

constexpr std::array<CardTypeInfo, 3> kTypes{{
    {CardType::Classic1K, "mifare-1k", "Mifare_Std S50", 4, 16, 64, 0x0004, 0x08, true},
    {CardType::Classic4K, "mifare-4k", "Mifare_Std S70", 4, 16, 256, 0x0002, 0x18, true},
    {CardType::UltraLight, "ultralight", "Mifare_UltraLight", 7, 4, 16, 0x0044, 0x00, true},
}};

// The table is in enumerator order, so a type is its own index.
constexpr bool inEnumeratorOrder() {
    for (size_t i = 0; i < kTypes.size(); ++i)
        if (static_cast<size_t>(kTypes[i].type) != i) return false;
    return true;
}
static_assert(inEnumeratorOrder());

} // namespace

const CardTypeInfo &cardTypeInfo(CardType type) { return kTypes[static_cast<size_t>(type)]; }

std::span<const CardTypeInfo> allCardTypes() { return kTypes; }

std::optional<CardType> cardTypeNamed(std::string_view name) {
    for (const CardTypeInfo &info : kTypes)
        if (info.name == name) return info.type;
    return std::nullopt;
}

} // namespace vorlix
