// The kinds of card the virtual reader models, with what the air interface
// and the bench file need to know of each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vorlix {

enum class CardType { Classic1K, Classic4K, UltraLight };

struct CardTypeInfo {
    CardType type;
    std::string_view name;  // in the bench file and on vorlix-bench's command line
    std::string_view title; // as the card menu names it
    size_t uidSize;
    size_t unitSize; // bytes per block (Classic) or page (UltraLight)
    size_t units;
    uint16_t atqa;
    uint8_t sak;
    bool contactless;

    size_t memorySize() const { return unitSize * units; }
};

const CardTypeInfo &cardTypeInfo(CardType type);
std::span<const CardTypeInfo> allCardTypes();
std::optional<CardType> cardTypeNamed(std::string_view name);

} // namespace vorlix
