// The access conditions of a Mifare Classic sector as rights, against the
// datasheet's two tables (data blocks, and the sector trailer), and the
// access bytes built back from rights.
#include "cardfacts/ClassicAccess.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace cardfacts;

// The datasheet writes a right as "key A", "key B", "key A|B" or "never".
Who who(const std::string &text) {
    if (text == "A") return Who::KeyA;
    if (text == "B") return Who::KeyB;
    if (text == "AB") return Who::Both;
    return Who::Never;
}

uint8_t bits(const char *c1c2c3) {
    return static_cast<uint8_t>((c1c2c3[0] - '0') << 2 | (c1c2c3[1] - '0') << 1 | (c1c2c3[2] - '0'));
}

struct DataRow {
    const char *c1c2c3;
    const char *read, *write, *increment, *decrement;
};

// Access conditions for data blocks, row by row as the datasheet lists them.
const DataRow kDataTable[] = {
    {"000", "AB", "AB", "AB", "AB"}, // transport configuration
    {"010", "AB", "-", "-", "-"},    // read/write block
    {"100", "AB", "B", "-", "-"},
    {"110", "AB", "B", "B", "AB"},   // value block
    {"001", "AB", "-", "-", "AB"},   // value block
    {"011", "B", "B", "-", "-"},
    {"101", "B", "-", "-", "-"},
    {"111", "-", "-", "-", "-"},
};

struct TrailerRow {
    const char *c1c2c3;
    const char *keyARead, *keyAWrite, *bitsRead, *bitsWrite, *keyBRead, *keyBWrite;
};

// Access conditions for the sector trailer, as the datasheet lists them.
const TrailerRow kTrailerTable[] = {
    {"000", "-", "A", "A", "-", "A", "A"},
    {"010", "-", "-", "A", "-", "A", "-"},
    {"100", "-", "B", "AB", "-", "-", "B"},
    {"110", "-", "-", "AB", "-", "-", "-"},
    {"001", "-", "A", "A", "A", "A", "A"}, // transport configuration
    {"011", "-", "B", "AB", "B", "-", "B"},
    {"101", "-", "-", "AB", "B", "-", "-"},
    {"111", "-", "-", "AB", "-", "-", "-"},
};

DataBlockRights rightsOf(const DataRow &r) { return {who(r.read), who(r.write), who(r.increment), who(r.decrement)}; }

TrailerRights rightsOf(const TrailerRow &r) {
    return {who(r.keyARead), who(r.keyAWrite), who(r.bitsRead), who(r.bitsWrite), who(r.keyBRead), who(r.keyBWrite)};
}

TEST(ClassicAccessRights, DataBlocksAsTheDatasheetTableSays) {
    for (const DataRow &row : kDataTable) {
        SCOPED_TRACE(row.c1c2c3);
        EXPECT_EQ(dataBlockRights(bits(row.c1c2c3)), rightsOf(row));
        EXPECT_EQ(dataBlockCondition(rightsOf(row)), bits(row.c1c2c3));
    }
}

TEST(ClassicAccessRights, TrailerAsTheDatasheetTableSays) {
    for (const TrailerRow &row : kTrailerTable) {
        SCOPED_TRACE(row.c1c2c3);
        EXPECT_EQ(trailerRights(bits(row.c1c2c3)), rightsOf(row));
    }
    // 110 and 111 give the same rights: either is the answer.
    for (const TrailerRow &row : kTrailerTable) {
        std::optional<uint8_t> c = trailerCondition(rightsOf(row));
        ASSERT_TRUE(c) << row.c1c2c3;
        EXPECT_EQ(trailerRights(*c), rightsOf(row)) << row.c1c2c3;
    }
}

TEST(ClassicAccessRights, RightsNoRowGivesAreRefused) {
    // Writing without reading, and a trailer whose key A could be read.
    EXPECT_FALSE(dataBlockCondition({Who::Never, Who::Both, Who::Never, Who::Never}));
    EXPECT_FALSE(dataBlockCondition({Who::KeyA, Who::KeyA, Who::Never, Who::Never}));
    TrailerRights readableKeyA = rightsOf(kTrailerTable[4]);
    readableKeyA.keyARead = Who::KeyA;
    EXPECT_FALSE(trailerCondition(readableKeyA));
    EXPECT_FALSE(AccessConditions::fromRights({rightsOf(kDataTable[0]), rightsOf(kDataTable[0]),
                                               DataBlockRights{Who::KeyB, Who::KeyA, Who::Never, Who::Never}},
                                              rightsOf(kTrailerTable[4])));
}

// Access bytes 6..8 of well-known trailers, from the rights they stand for.
TEST(ClassicAccessRights, BytesBuiltFromRights) {
    struct Case {
        const char *data[3];
        const char *trailer;
        uint8_t bytes[3];
    };
    const Case cases[] = {
        {{"000", "000", "000"}, "001", {0xFF, 0x07, 0x80}}, // transport configuration
        {{"100", "100", "100"}, "011", {0x78, 0x77, 0x88}}, // key A reads, key B writes
        {{"110", "110", "110"}, "011", {0x08, 0x77, 0x8F}}, // value blocks
        {{"000", "101", "000"}, "101", {0xF5, 0xA5, 0xA0}},
    };
    auto dataRow = [](const char *c) {
        for (const DataRow &row : kDataTable)
            if (std::string(row.c1c2c3) == c) return rightsOf(row);
        ADD_FAILURE() << c;
        return DataBlockRights{};
    };
    auto trailerRow = [](const char *c) {
        for (const TrailerRow &row : kTrailerTable)
            if (std::string(row.c1c2c3) == c) return rightsOf(row);
        ADD_FAILURE() << c;
        return TrailerRights{};
    };
    for (const Case &c : cases) {
        std::optional<AccessConditions> ac =
            AccessConditions::fromRights({dataRow(c.data[0]), dataRow(c.data[1]), dataRow(c.data[2])}, trailerRow(c.trailer));
        ASSERT_TRUE(ac) << c.trailer;
        std::array<uint8_t, 3> bytes = ac->encode();
        EXPECT_EQ(bytes[0], c.bytes[0]) << c.trailer;
        EXPECT_EQ(bytes[1], c.bytes[1]) << c.trailer;
        EXPECT_EQ(bytes[2], c.bytes[2]) << c.trailer;
        // Consistent by construction: the inverted copies decode.
        std::optional<AccessConditions> back = AccessConditions::decode(bytes.data());
        ASSERT_TRUE(back);
        for (int g = 0; g < 3; ++g) EXPECT_EQ(dataBlockRights(back->condition(g)), dataRow(c.data[g]));
    }
}

} // namespace
