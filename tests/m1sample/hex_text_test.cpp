// The sample's hex rules: trimming, pair values, text to bytes and back.
#include "m1sample/HexText.h"

#include <gtest/gtest.h>

using namespace m1sample;

namespace {

QByteArray bytes(std::initializer_list<unsigned char> list) {
    QByteArray out;
    for (unsigned char b : list) out.append(char(b));
    return out;
}

TEST(M1HexText, TrimDropsOuterBlanksAndControlCharactersOnly) {
    struct Case {
        QString in;
        QString out;
    } cases[] = {
        {"5A3C9E71B2D4", "5A3C9E71B2D4"},
        {"  5A3C9E71B2D4  ", "5A3C9E71B2D4"},
        {"\t\r\nFF\x01", "FF"},
        {QString(QChar(0x7F)) + "AB", "AB"},
        {"12 34", "12 34"},
        {" 12\t34 ", "12\t34"},
        {"", ""},
        {" \t ", ""},
        {"密钥 ", "密钥"},
    };
    for (const Case &c : cases) EXPECT_EQ(trimBlanks(c.in), c.out) << qPrintable(c.in);
}

TEST(M1HexText, PairValueUsesTheHexDigitsBeforeTheFirstOtherCharacter) {
    struct Case {
        const char *pair;
        unsigned char value;
    } cases[] = {
        {"00", 0x00}, {"09", 0x09}, {"A5", 0xA5}, {"ff", 0xFF}, {"fF", 0xFF}, {"7e", 0x7E},
        {"1G", 0x01}, {"c ", 0x0C}, {"G1", 0x00}, {" 1", 0x00}, {"-1", 0x00}, {"+F", 0x00},
        {"zz", 0x00}, {"F", 0x0F},  {"", 0x00},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pairValue(QString::fromLatin1(c.pair)), c.value) << c.pair;
}

TEST(M1HexText, PairValueTakesNoDigitsBeyondTheAsciiOnes) {
    // Full-width digits and letters are not hex digits here.
    EXPECT_EQ(pairValue(QStringLiteral("１2")), 0x00);
    EXPECT_EQ(pairValue(QStringLiteral("2Ａ")), 0x02);
}

TEST(M1HexText, TextToBytesTrimsThenReadsTwoCharactersAtATime) {
    struct Case {
        QString in;
        QByteArray out;
    } cases[] = {
        {"5A3C9E71B2D4", bytes({0x5A, 0x3C, 0x9E, 0x71, 0xB2, 0xD4})},
        {"  ffFF00\t", bytes({0xFF, 0xFF, 0x00})},
        {"0G1H", bytes({0x00, 0x01})},
        {"G0 1", bytes({0x00, 0x00})},
        {"ABC", bytes({0xAB, 0x0C})},
        {"", QByteArray()},
        {"00112233445566778899AABBCCDDEEFF",
         bytes({0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD,
                0xEE, 0xFF})},
    };
    for (const Case &c : cases) EXPECT_EQ(hexToBytes(c.in), c.out) << qPrintable(c.in);
}

TEST(M1HexText, BytesToTextIsTwoUpperCaseDigitsPerByte) {
    const unsigned char data[] = {0x00, 0x0A, 0xFF, 0x5a, 0xc3};
    EXPECT_EQ(bytesToHex(data, 5), QStringLiteral("000AFF5AC3"));
    EXPECT_EQ(bytesToHex(data, 0), QString());
}

TEST(M1HexText, EveryByteSurvivesTheRoundTrip) {
    unsigned char all[256];
    for (int i = 0; i < 256; ++i) all[i] = static_cast<unsigned char>(i);
    const QByteArray back = hexToBytes(bytesToHex(all, 256));
    ASSERT_EQ(back.size(), 256);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(static_cast<unsigned char>(back[i]), i);
}

} // namespace
