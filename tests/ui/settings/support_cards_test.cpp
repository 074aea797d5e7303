// Which support-card boxes a reader's model text checks: its sixth character
// names the family.
#include "ui/settings/SupportCards.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The boxes in id order: 14443-A (6), 14443-B (4), 15693 (4).
SupportCardFlags Flags(const std::string &pattern) {
    SupportCardFlags f{};
    for (int i = 0; i < kSupportCardCount; ++i) f[i] = pattern[i] == '1';
    return f;
}

TEST(SupportCardsTest, TheSixthCharacterSelectsTheFamilies) {
    struct Case {
        const char *model;
        const char *boxes;
    };
    const Case cases[] = {
        {"RF-EUA-01", "11111100000000"}, {"RF-EUG", "11111100000000"},
        {"RF-EUB", "00000011110000"},    {"RF-EUD", "00000000001111"},
        {"RF-EUE", "11111111110000"},    {"RF-EUH", "11111111110000"},
        {"RF-EUF", "11111111111111"},    {"RF-EUI", "11111111111111"},
        {"RF-EUi", "11111111111111"},    {"RF-EUL", "11110000000000"},
        {"RF-EUa", "00000000000000"},    {"RF-EUC", "00000000000000"},
        {"RF-EU", "00000000000000"},     {"", "00000000000000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SupportedCards(QByteArray(c.model)), Flags(c.boxes)) << c.model;
}

TEST(SupportCardsTest, TheTextEndsAtItsFirstZeroByte) {
    EXPECT_EQ(SupportedCards(QByteArray("RF-E\0FFFF", 9)), Flags("00000000000000"));
    EXPECT_EQ(SupportedCards(QByteArray("RF-EUF\0", 7)), Flags("11111111111111"));
}

} // namespace
