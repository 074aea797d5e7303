// Card arithmetic of the Mifare panels: sector geometry of the 1K and 4K
// cards, the purse block list, the decimal value conversion and the byte
// layouts of blocks, trailers and UltraLight pages.
#include "ui/panels/iso14443a/MifareLogic.h"

#include <gtest/gtest.h>

using namespace mifare;

namespace {

QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) out.append(static_cast<char>(v));
    return out;
}

TEST(MifareLogicTest, SectorGeometryOfOneAndFourKilobyteCards) {
    struct Case {
        int sector, block;
        int absolute;
        int blocks;
        bool trailer;
    };
    const Case cases[] = {
        {0, 0, 0, 4, false},     {0, 3, 3, 4, true},      {1, 0, 4, 4, false},
        {15, 3, 63, 4, true},    {16, 0, 64, 4, false},   {31, 2, 126, 4, false},
        {31, 3, 127, 4, true},   {32, 0, 128, 16, false}, {32, 3, 131, 16, false},
        {32, 15, 143, 16, true}, {35, 0, 176, 16, false}, {35, 15, 191, 16, true},
        {39, 0, 240, 16, false}, {39, 15, 255, 16, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(AbsoluteBlock(c.sector, c.block), c.absolute) << c.sector << "/" << c.block;
        EXPECT_EQ(BlocksInSector(c.sector), c.blocks) << c.sector;
        EXPECT_EQ(IsTrailerBlock(c.sector, c.block), c.trailer) << c.sector << "/" << c.block;
    }
    // Authentication names the first block: every sector starts right after the one before.
    for (int sector = 1; sector < 40; ++sector)
        EXPECT_EQ(FirstBlockOfSector(sector), FirstBlockOfSector(sector - 1) + BlocksInSector(sector - 1)) << sector;
}

TEST(MifareLogicTest, KeyTypeByte) {
    EXPECT_EQ(KeyType(true), 0x60);
    EXPECT_EQ(KeyType(false), 0x61);
}

TEST(MifareLogicTest, NumberedItemsCarryTheirNumberAsData) {
    const ListItems items = NumberedItems(32, 8);
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(items.front(), std::make_pair(QString("32"), 32));
    EXPECT_EQ(items.back(), std::make_pair(QString("39"), 39));
}

TEST(MifareLogicTest, PurseBlockListNeverOffersTheTrailerNorBlockZeroOfSectorZero) {
    EXPECT_EQ(PurseBlockItems(0), (ListItems{{"1", 1}, {"2", 2}}));
    for (int sector : {1, 15, 31}) EXPECT_EQ(PurseBlockItems(sector), (ListItems{{"0", 0}, {"1", 1}, {"2", 2}}));

    struct Case {
        int previous, sector, index;
    };
    for (Case c : {Case{1, 0, 0}, {2, 0, 1}, {0, 0, 0}, {0, 7, 0}, {1, 7, 1}, {2, 7, 2}})
        EXPECT_EQ(PurseBlockIndexAfterSectorChange(c.previous, c.sector), c.index)
            << "block " << c.previous << " into sector " << c.sector;
}

TEST(MifareLogicTest, DecimalValueConversion) {
    struct Case {
        const char *text;
        int32_t value;
    };
    const Case cases[] = {
        {"", -1},
        {"0", 0},
        {"100", 100},
        {"-5", -5},
        {"+42", 42},
        {"  \t 17", 17},
        {"12abc34", 12},
        {"abc", 0},
        {"-", 0},
        {" ", 0},
        {"- 5", 0},
        {"2147483647", 2147483647},
        {"2147483648", INT32_MIN},
        {"4294967295", -1},
        {"4294967296", 0},
        {"4294967301", 5},
        {"-4294967295", 1},
        {"00000000000000000009", 9},
        {"１２", 0}, // full-width digits are not decimal digits here
    };
    for (const Case &c : cases) EXPECT_EQ(ParseDecimalValue(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(MifareLogicTest, ValueBytesAreLittleEndian) {
    struct Case {
        int32_t value;
        QByteArray bytes;
    };
    const Case cases[] = {
        {0, Bytes({0, 0, 0, 0})},
        {255, Bytes({0xFF, 0, 0, 0})},
        {256, Bytes({0, 1, 0, 0})},
        {-1, Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
        {-5, Bytes({0xFB, 0xFF, 0xFF, 0xFF})},
        {0x12345678, Bytes({0x78, 0x56, 0x34, 0x12})},
        {INT32_MIN, Bytes({0, 0, 0, 0x80})},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ValueToBytes(c.value), c.bytes) << c.value;
        EXPECT_EQ(BytesToValue(c.bytes), c.value) << c.value;
    }
    EXPECT_EQ(BytesToValue(QByteArray()), 0);
    EXPECT_EQ(BytesToValue(Bytes({0x64})), 100) << "missing bytes count as zero";
    EXPECT_EQ(BytesToValue(Bytes({0x01, 0x02, 0x03, 0x04, 0x05})), 0x04030201) << "only the first four count";
}

TEST(MifareLogicTest, BlocksAndPagesAreZeroPaddedAndCut) {
    EXPECT_EQ(ComposeDataBlock(Bytes({1, 2, 3})), Bytes({1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(ComposeDataBlock(QByteArray(20, '\x7')), QByteArray(16, '\x7'));
    EXPECT_EQ(ComposeDataBlock(QByteArray()), QByteArray(16, '\0'));

    EXPECT_EQ(ComposeTrailer(Bytes({0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5}), Bytes({0xFF, 0x07, 0x80, 0x69}),
                             Bytes({0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5})),
              Bytes({0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xFF, 0x07, 0x80, 0x69, 0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5}));
    // Short fields leave zeros in their own place and do not shift the next field.
    EXPECT_EQ(ComposeTrailer(Bytes({1}), Bytes({2, 3}), QByteArray()),
              Bytes({1, 0, 0, 0, 0, 0, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Overlong fields are cut to their width.
    EXPECT_EQ(ComposeTrailer(QByteArray(8, '\x1'), QByteArray(6, '\x2'), QByteArray(9, '\x3')),
              Bytes({1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3}));

    EXPECT_EQ(ComposePage(Bytes({9, 8, 7})), Bytes({9, 8, 7, 0}));
    EXPECT_EQ(ComposePage(Bytes({1, 2, 3, 4, 5})), Bytes({1, 2, 3, 4}));
    EXPECT_EQ(ComposeSplitPage(Bytes({0x12, 0x34}), QByteArray()), Bytes({0x12, 0x34, 0, 0}));
    EXPECT_EQ(ComposeSplitPage(Bytes({0x12}), Bytes({0x56, 0x78})), Bytes({0x12, 0, 0x56, 0x78}));
}

TEST(MifareLogicTest, TrailerSplitsIntoKeyAAccessBitsAndKeyB) {
    unsigned char block[16];
    for (int i = 0; i < 16; ++i) block[i] = static_cast<unsigned char>(0x10 + i);
    const TrailerFields t = SplitTrailer(block);
    EXPECT_EQ(t.keyA, Bytes({0x10, 0x11, 0x12, 0x13, 0x14, 0x15}));
    EXPECT_EQ(t.accessBits, Bytes({0x16, 0x17, 0x18, 0x19}));
    EXPECT_EQ(t.keyB, Bytes({0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F}));
    EXPECT_EQ(ComposeTrailer(t.keyA, t.accessBits, t.keyB),
              QByteArray(reinterpret_cast<const char *>(block), 16));
}

} // namespace

namespace {
struct AccessBitsCase {
    std::vector<unsigned char> bytes6to8;
    bool consistent;
};
}

// Byte 6 holds ~C2 and ~C1, byte 7 C1 and ~C3, byte 8 C3 and C2 (high nibble
// first); the values are the datasheet's transport setting and its variants.
TEST(MifareLogicTest, AccessBitsAreConsistentOnlyWhenEachCopyIsTheInverseOfTheOther) {
    const AccessBitsCase cases[] = {
        {{0xFF, 0x07, 0x80}, true},  {{0x7F, 0x07, 0x88}, true},  {{0x78, 0x77, 0x88}, true},
        {{0x0F, 0x00, 0xFF}, true},  {{0xF0, 0xFF, 0x00}, true},  {{0xFF, 0x07, 0x81}, false},
        {{0xFF, 0x0F, 0x80}, false}, {{0xFE, 0x07, 0x80}, false}, {{0x00, 0x00, 0x00}, false},
        {{0xFF, 0xFF, 0xFF}, false},
    };
    for (const AccessBitsCase &c : cases) {
        QByteArray block(16, '\xA5');
        for (int i = 0; i < 3; ++i) block[6 + i] = static_cast<char>(c.bytes6to8[i]);
        EXPECT_EQ(AccessBitsConsistent(block), c.consistent)
            << std::hex << int(c.bytes6to8[0]) << " " << int(c.bytes6to8[1]) << " " << int(c.bytes6to8[2]);
    }
    EXPECT_FALSE(AccessBitsConsistent(QByteArray("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x07", 8))) << "byte 8 missing";
}
