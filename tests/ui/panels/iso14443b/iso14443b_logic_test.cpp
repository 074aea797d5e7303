// Card logic of the ISO 14443-B panels apart from their widgets: the page
// layout of the AT88RF020 panel and the bytes of a write, and the access
// rights that a TRH1064 configuration byte gives each page.
#include "ui/panels/iso14443b/T132_At88rf020Ids.h"
#include "ui/panels/iso14443b/T159_Trh1064Ids.h"
#include "ui/panels/iso14443b/At88rf020Logic.h"
#include "ui/panels/iso14443b/Trh1064Logic.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Each PagePart reads as field id, first byte and byte count: page 2 is 6 bytes of 1204 then 2 of
// 1205, filling its 8 bytes, while pages 3 and on are one whole 8-byte field whose id is 1203 plus
// the page, so page 31 gives 1234.
TEST(At88rf020Logic, PagesAreSplitIntoTheirFields) {
    using namespace ids::at88rf020;
    using at88rf020::PagePart;
    struct Case {
        int page;
        std::vector<PagePart> parts;
    };
    const Case cases[] = {
        {0, {{1200, 0, 4}, {1201, 4, 4}}}, {1, {{1202, 0, 4}, {1203, 4, 4}}}, {2, {{1204, 0, 6}, {1205, 6, 2}}},
        {3, {{1206, 0, 8}}},               {4, {{1207, 0, 8}}},               {31, {{1234, 0, 8}}},
    };
    // Streaming the page after the check names the failing case in the test output.
    for (const Case &c : cases) EXPECT_EQ(at88rf020::PartsOf(c.page), c.parts) << c.page;
}

TEST(At88rf020Logic, ReadSkipsPageThreeAndWriteOffersPageOneAndThreeOn) {
    const std::vector<int> read = at88rf020::PagesRead();
    ASSERT_EQ(read.size(), 31u);
    // Counting through a set checks that page 3 is absent wherever it would fall in the list.
    EXPECT_EQ(std::set<int>(read.begin(), read.end()).count(3), 0u);
    EXPECT_EQ(read.front(), 0);
    EXPECT_EQ(read.back(), 31);
    const std::vector<int> writable = at88rf020::PagesWritable();
    // 30 is page 1 plus pages 3 to 31, so pages 0 and 2 are never offered for writing.
    ASSERT_EQ(writable.size(), 30u);
    EXPECT_EQ(writable[0], 1);
    EXPECT_EQ(writable[1], 3);
    EXPECT_EQ(writable.back(), 31);
    const std::vector<int> emptied = at88rf020::FieldsEmptiedByRead();
    // The split fields are 1200 to 1205 of pages 0 to 2, and the whole ones those of pages 4 to
    // 31.
    EXPECT_EQ(emptied.size(), 34u); // 6 split fields and 28 whole ones
    // 1206 is page 3's only field, and a read that skips page 3 must leave it as it was.
    EXPECT_EQ(std::set<int>(emptied.begin(), emptied.end()).count(1206), 0u);
}

TEST(At88rf020Logic, WriteDataPutsEachFieldAtItsOffsetAndPadsWithZeros) {
    struct Case {
        int page;
        std::map<int, QByteArray> typed;
        QByteArray data;
    };
    // Each part gets its own bytes, zero padded to its length: on page 1, "ABCD" fills the 4-byte
    // part 1202 as ABCD0000 and 1203 follows at byte 4, and in the last case 5 typed bytes are cut
    // to 4 while the empty 1203 leaves zeros.
    const Case cases[] = {
        {1, {{1202, QByteArray::fromHex("ABCD")}, {1203, QByteArray::fromHex("01020304")}},
         QByteArray::fromHex("ABCD000001020304")},
        {0, {{1200, QByteArray::fromHex("11223344")}}, QByteArray::fromHex("1122334400000000")},
        {2, {{1204, QByteArray::fromHex("AABBCCDDEEFF")}, {1205, QByteArray::fromHex("0102")}},
         QByteArray::fromHex("AABBCCDDEEFF0102")},
        {5, {}, QByteArray(8, '\0')},
        // More than a part holds never spills into the next part.
        {1, {{1202, QByteArray::fromHex("0102030405")}, {1203, QByteArray()}}, QByteArray::fromHex("0102030400000000")},
    };
    for (const Case &c : cases) {
        // The callback maps a field id to what was typed, or to an empty array for fields with no
        // entry, which is how page 5 comes out as 8 zero bytes.
        const QByteArray data = at88rf020::WriteData(c.page, [&](int field) {
            const auto it = c.typed.find(field);
            return it == c.typed.end() ? QByteArray() : it->second;
        });
        // Comparing hex text prints a mismatch as readable digits.
        EXPECT_EQ(data.toHex(), c.data.toHex()) << c.page;
    }
}

// The page 3 rights by bits 5 to 2 of the configuration byte, as the card's
// access table gives them.
TEST(Trh1064Logic, PageThreeRightsFollowBitsFiveToTwo) {
    using namespace ids::trh1064;
    // Short names keep the twelve case rows of the table aligned.
    const int FR = kPage3FreeRead, FW = kPage3FreeWrite, AD = kPage3AuthDecrement, AR = kPage3AuthRead,
              AW = kPage3AuthWrite;
    struct Case {
        int c5, c4, c3, c2;
        std::set<int> page3;
    };
    // Each row gives bits 5, 4, 3 and 2 and the page 3 boxes they check: the row 0, 1, 1, 0 is
    // byte 18h and leaves only authenticated read and write.
    const Case cases[] = {
        {0, 0, 0, 0, {FR, FW}}, {1, 0, 0, 1, {FR, FW}}, {0, 0, 1, 0, {FR}},     {1, 0, 1, 1, {FR}},
        {0, 1, 0, 0, {FR, AR, AW}}, {0, 1, 0, 1, {FR}}, {0, 1, 1, 0, {AR, AW}}, {0, 1, 1, 1, {AR}},
        {1, 1, 0, 0, {FR, AD, AR}}, {1, 1, 0, 1, {FR}}, {1, 1, 1, 0, {AD, AR}}, {1, 1, 1, 1, {AR}},
    };
    // Only page 3 boxes are compared, so whatever the byte gives pages 0 to 2 cannot affect these
    // cases.
    const std::set<int> page3Boxes{FR, FW, AD, AR, AW};
    for (const Case &c : cases) {
        // Bits 5 to 2 are placed from the row, so the row 1, 0, 1, 1 builds 20h | 08h | 04h = 2Ch.
        const auto config = static_cast<unsigned char>(c.c5 << 5 | c.c4 << 4 | c.c3 << 3 | c.c2 << 2);
        // 03h sets bits 1 and 0 and C0h bits 7 and 6, showing that these bits leave page 3's
        // rights unchanged.
        for (unsigned char low : {0x00, 0x03, 0xC0}) {
            std::set<int> page3;
            for (int box : trh1064::CheckedAccessBoxes(config | low))
                if (page3Boxes.count(box)) page3.insert(box);
            EXPECT_EQ(page3, c.page3) << std::hex << (config | low);
        }
    }
}

// Bit 0 takes away page 0's free write, bit 1 page 1's and bit 2 page 2's; bit 4 swaps page 2's
// free rights for the key box, and the rows 14h and 3Ch show that bit 4 wins over bit 2 and the
// others.
TEST(Trh1064Logic, PagesZeroToTwoRights) {
    using namespace ids::trh1064;
    struct Case {
        unsigned char config;
        std::set<int> pages012;
    };
    const Case cases[] = {
        {0x00, {kPage0FreeRead, kPage0FreeWrite, kPage1FreeRead, kPage1FreeWrite, kPage2FreeRead, kPage2FreeWrite}},
        {0x01, {kPage0FreeRead, kPage1FreeRead, kPage1FreeWrite, kPage2FreeRead, kPage2FreeWrite}},
        {0x02, {kPage0FreeRead, kPage0FreeWrite, kPage1FreeRead, kPage2FreeRead, kPage2FreeWrite}},
        {0x04, {kPage0FreeRead, kPage0FreeWrite, kPage1FreeRead, kPage1FreeWrite, kPage2FreeRead}},
        {0x10, {kPage0FreeRead, kPage0FreeWrite, kPage1FreeRead, kPage1FreeWrite, kPage2Key}},
        {0x14, {kPage0FreeRead, kPage0FreeWrite, kPage1FreeRead, kPage1FreeWrite, kPage2Key}},
        {0x3C, {kPage0FreeRead, kPage0FreeWrite, kPage1FreeRead, kPage1FreeWrite, kPage2Key}},
    };
    // Page 3 boxes are dropped here because the previous test covers them.
    const std::set<int> page3Boxes{kPage3FreeRead, kPage3FreeWrite, kPage3AuthDecrement, kPage3AuthRead,
                                   kPage3AuthWrite};
    for (const Case &c : cases) {
        std::set<int> checked;
        for (int box : trh1064::CheckedAccessBoxes(c.config))
            if (!page3Boxes.count(box)) checked.insert(box);
        // int{} makes the byte print as a number rather than as a character.
        EXPECT_EQ(checked, c.pages012) << std::hex << int{c.config};
    }
}

// Page 1 alone spans five fields and size 40, while pages 0, 2 and 3 are one field of size 8; each
// page has its own length message.
TEST(Trh1064Logic, PageFieldsSizesAndMessages) {
    using namespace ids::trh1064;
    struct Case {
        int page;
        std::vector<int> fields;
        int size;
        MsgId message;
    };
    const Case cases[] = {
        {0, {1058}, 8, MsgId::Page0Length},
        {1, {1059, 1060, 1061, 1062, 1065}, 40, MsgId::Page1Length},
        {2, {1066}, 8, MsgId::Page2Length},
        {3, {1067}, 8, MsgId::Page3Length},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(trh1064::FieldsOf(c.page), c.fields) << c.page;
        EXPECT_EQ(trh1064::SizeOf(c.page), c.size) << c.page;
        EXPECT_EQ(trh1064::SizeMessageOf(c.page), c.message) << c.page;
    }
}

} // namespace
