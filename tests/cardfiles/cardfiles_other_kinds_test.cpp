// Images of the other memory cards: UltraLight pages, SR176 and SRIX4K
// blocks, ISO 15693 labels with their locks, and the raw memory of contact
// cards; hand-written JSON files, round trips, and files of the wrong kind.
#include "cardfiles/ImageFormats.h"

#include <gtest/gtest.h>

namespace {

using namespace cardfiles;

std::vector<uint8_t> bytes(const std::string &hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::vector<uint8_t> slice(const CardImage &image, size_t offset, size_t count) {
    return {image.bytes.begin() + static_cast<long>(offset), image.bytes.begin() + static_cast<long>(offset + count)};
}

TEST(OtherKindFiles, UltraLightJsonWrittenByHand) {
    // UID 04 11 22 33 44 55 66: BCC0 = 88^04^11^22, BCC1 = 33^44^55^66.
    const char text[] = R"({"FileType": "mfu", "Card": {"UID": "04112233445566"}, "blocks": {
        "0": "041122BF", "1": "33445566", "2": "00480000", "3": "00000000",
        "4": "01020304", "15": "0A0B0C0D"}})";
    LoadedImage loaded = loadImage(text, "tag.json", CardKind::UltraLight);
    ASSERT_TRUE(loaded.image) << englishText(loaded.error);
    EXPECT_EQ(loaded.image->bytes.size(), 64u);
    EXPECT_EQ(loaded.image->uid, bytes("04112233445566"));
    EXPECT_EQ(slice(*loaded.image, 16, 4), bytes("01020304"));
    EXPECT_EQ(slice(*loaded.image, 60, 4), bytes("0A0B0C0D"));
    EXPECT_FALSE(loaded.image->known[20]); // page 5 is not in the file
}

TEST(OtherKindFiles, UltraLightRawPagesGiveTheUid) {
    std::vector<uint8_t> pages = bytes("041122BF334455660048000000000000");
    pages.resize(64);
    LoadedImage loaded = loadImage(std::string(pages.begin(), pages.end()), "tag.bin", CardKind::UltraLight);
    ASSERT_TRUE(loaded.image) << englishText(loaded.error);
    EXPECT_EQ(loaded.image->uid, bytes("04112233445566"));
}

TEST(OtherKindFiles, Srix4kJsonHasItsSystemBlockAt255) {
    const char text[] = R"({"FileType": "srix4k", "Card": {"UID": "D002000012345678"}, "blocks": {
        "0": "FFFFFFFF", "5": "FEFFFFFF", "127": "01020304", "255": "78FFFFFF"}})";
    LoadedImage loaded = loadImage(text, "tag.json", CardKind::Srix4k);
    ASSERT_TRUE(loaded.image) << englishText(loaded.error);
    EXPECT_EQ(loaded.image->bytes.size(), 516u);
    EXPECT_EQ(loaded.image->uid, bytes("D002000012345678"));
    EXPECT_EQ(slice(*loaded.image, 127 * 4, 4), bytes("01020304"));
    EXPECT_EQ(slice(*loaded.image, 512, 4), bytes("78FFFFFF")); // after the 128 blocks
    // Block 128 is no block of the chip.
    std::string beyond = R"({"FileType": "srix4k", "blocks": {"128": "00000000"}})";
    EXPECT_EQ(loadImage(beyond, "tag.json", CardKind::Srix4k).error.problem, ImageProblem::BlockNumber);
}

TEST(OtherKindFiles, Sr176RawBlocksHoldTheUidLowByteFirst) {
    std::vector<uint8_t> image = bytes("7856341200020D0D");
    image.resize(32, 0xFF);
    LoadedImage loaded = loadImage(std::string(image.begin(), image.end()), "tag.bin", CardKind::Sr176);
    ASSERT_TRUE(loaded.image) << englishText(loaded.error);
    EXPECT_EQ(loaded.image->uid, bytes("0D0D020012345678"));
}

const char kLabel[] = R"({
  "FileType": "iso15693",
  "Card": {"UID": "E004010012345678", "DSFID": "01", "AFI": "07", "AFILocked": true,
           "BlockSize": 4, "BlockCount": 28},
  "blocks": {"0": "00112233", "27": "DDCCBBAA"},
  "LockedBlocks": [0, 27]
})";

TEST(OtherKindFiles, LabelJsonWrittenByHand) {
    LoadedImage loaded = loadImage(kLabel, "label.json", CardKind::Iso15693);
    ASSERT_TRUE(loaded.image) << englishText(loaded.error);
    const CardImage &image = *loaded.image;
    EXPECT_EQ(image.blockSize, 4u);
    EXPECT_EQ(image.blockCount(), 28u);
    EXPECT_EQ(image.uid, bytes("E004010012345678"));
    EXPECT_EQ(image.dsfid, 0x01);
    EXPECT_EQ(image.afi, 0x07);
    EXPECT_TRUE(image.afiLocked);
    EXPECT_FALSE(image.dsfidLocked);
    EXPECT_EQ(slice(image, 27 * 4, 4), bytes("DDCCBBAA"));
    std::vector<bool> locked(28, false);
    locked[0] = locked[27] = true;
    EXPECT_EQ(image.locked, locked);
}

TEST(OtherKindFiles, LabelJsonOfTheWrongShapeIsRefused) {
    struct Case {
        std::string text;
        ImageProblem problem;
        const char *english;
    };
    const Case cases[] = {
        {R"({"FileType": "iso15693", "Card": {"UID": "E0040100", "BlockSize": 4, "BlockCount": 28}, "blocks": {}})",
         ImageProblem::JsonType, "the member \"Card.UID\" must be 16 hex digits"},
        {R"({"FileType": "iso15693", "Card": {"UID": "E004010012345678", "BlockSize": 0, "BlockCount": 28}, "blocks": {}})",
         ImageProblem::JsonType, "the member \"Card.BlockSize\" must be a whole number 1..32"},
        {R"({"FileType": "iso15693", "Card": {"UID": "E004010012345678", "BlockSize": 4}, "blocks": {}})",
         ImageProblem::JsonMember, "the member \"Card.BlockCount\" is missing"},
        {R"({"FileType": "iso15693", "Card": {"UID": "E004010012345678", "BlockSize": 8, "BlockCount": 2},
             "blocks": {"1": "00112233"}})",
         ImageProblem::BlockValue, "block 1: 16 hex digits expected, found \"00112233\""},
        {R"({"FileType": "iso15693", "Card": {"UID": "E004010012345678", "BlockSize": 4, "BlockCount": 2},
             "blocks": {}, "LockedBlocks": [2]})",
         ImageProblem::JsonType, "the member \"LockedBlocks\" must be a whole number 0..1"},
    };
    for (const Case &c : cases) {
        LoadedImage loaded = loadImage(c.text, "label.json", CardKind::Iso15693);
        EXPECT_FALSE(loaded.image);
        EXPECT_EQ(loaded.error.problem, c.problem) << c.text;
        EXPECT_EQ(englishText(loaded.error), c.english);
    }
}

CardImage sample(CardKind kind, size_t size, size_t blockSize) {
    std::vector<uint8_t> data(size);
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(i * 7 + 3);
    CardImage image = CardImage::whole(kind, data);
    image.blockSize = blockSize;
    return image;
}

TEST(OtherKindFiles, EveryKindRoundTripsThroughItsFormats) {
    CardImage ultraLight = sample(CardKind::UltraLight, 64, 4);
    ultraLight.uid = {ultraLight.bytes[0], ultraLight.bytes[1], ultraLight.bytes[2], ultraLight.bytes[4],
                      ultraLight.bytes[5], ultraLight.bytes[6], ultraLight.bytes[7]};
    CardImage sr176 = sample(CardKind::Sr176, 32, 2);
    sr176.uid.assign(sr176.bytes.rend() - 8, sr176.bytes.rend());
    CardImage srix = sample(CardKind::Srix4k, 516, 4);
    CardImage srixWithUid = srix;
    srixWithUid.uid = bytes("D002000012345678");
    CardImage label = sample(CardKind::Iso15693, 128 * 8, 8);
    label.uid = bytes("E002080012345678");
    label.dsfid = 0x00;
    label.afi = 0x00;
    label.dsfidLocked = true;
    label.locked.assign(128, false);
    label.locked[0] = label.locked[1] = label.locked[2] = true;
    label.known[5 * 8] = false; // one byte of block 5 not read: the block is written with it marked
    label.bytes[5 * 8] = 0;
    CardImage contact = sample(CardKind::Raw, 2048, 0);
    struct Case {
        const char *what;
        CardImage image;
        ImageFormat format;
        const char *name;
    };
    const Case cases[] = {
        {"UltraLight raw", ultraLight, ImageFormat::Raw, "t.bin"},
        {"UltraLight JSON", ultraLight, ImageFormat::Json, "t.json"},
        {"SR176 raw", sr176, ImageFormat::Raw, "t.bin"},
        {"SR176 JSON", sr176, ImageFormat::Json, "t.json"},
        {"SRIX4K raw", srix, ImageFormat::Raw, "t.bin"},
        {"SRIX4K JSON", srixWithUid, ImageFormat::Json, "t.json"},
        {"label JSON", label, ImageFormat::Json, "t.json"},
        {"contact memory raw", contact, ImageFormat::Raw, "t.bin"},
    };
    for (const Case &c : cases) {
        LoadedImage loaded = loadImage(saveImage(c.image, c.format), c.name, c.image.kind);
        ASSERT_TRUE(loaded.image) << c.what << ": " << englishText(loaded.error);
        EXPECT_EQ(*loaded.image, c.image) << c.what;
    }
}

TEST(OtherKindFiles, SizesAndKindsThatDoNotFitAreRefused) {
    struct Case {
        size_t size;
        CardKind kind;
        const char *english;
    };
    const Case cases[] = {
        {60, CardKind::UltraLight, "a raw image of UltraLight holds 4 a page, 64 to 1024 bytes; this one holds 60"},
        {66, CardKind::UltraLight, "a raw image of UltraLight holds 4 a page, 64 to 1024 bytes; this one holds 66"},
        {512, CardKind::Srix4k, "a raw image of SRIX4K holds 516 bytes; this one holds 512"},
        {30, CardKind::Sr176, "a raw image of SR176 holds 32 bytes; this one holds 30"},
        {112, CardKind::Iso15693, "a raw file holds no ISO 15693 image"},
    };
    for (const Case &c : cases) {
        LoadedImage loaded = loadImage(std::string(c.size, '\x80'), "x.bin", c.kind);
        EXPECT_FALSE(loaded.image);
        EXPECT_EQ(englishText(loaded.error), c.english);
    }
    EXPECT_EQ(loadImage(kLabel, "label.json", CardKind::Classic).error.problem, ImageProblem::WrongKind);
}

} // namespace
