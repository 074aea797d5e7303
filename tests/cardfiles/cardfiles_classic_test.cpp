// Mifare Classic images: files written by hand as the formats describe them
// (raw blocks, one block a line, "+Sector: N" sections, the JSON image),
// round trips through each format for every card size, and the refusals of
// files of the wrong size or shape, each naming where and what was expected.
#include "cardfiles/AccessText.h"
#include "cardfiles/ImageFormats.h"
#include "cardfiles/KeyFiles.h"
#include "cardfacts/ClassicLayout.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <random>

namespace {

using namespace cardfiles;

std::vector<uint8_t> bytes(const std::string &hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::vector<uint8_t> block(const CardImage &image, size_t b) {
    return {image.bytes.begin() + static_cast<long>(b * 16), image.bytes.begin() + static_cast<long>(b * 16 + 16)};
}

Key key(const std::string &hex) {
    Key k{};
    std::vector<uint8_t> b = bytes(hex);
    std::copy(b.begin(), b.end(), k.begin());
    return k;
}

// A Mini card (5 sectors of 4 blocks), one block a line; block 2 in lower case.
const char kMiniEml[] = R"(11223344440804006263646566676869
000102030405060708090A0B0C0D0E0F
deadbeef00000000000000000000cafe
A0A1A2A3A4A5FF078069B0B1B2B3B4B5
00000000000000000000000000000000
00000000000000000000000000000000
00000000000000000000000000000000
A0A1A2A3A4A5FF078069B0B1B2B3B4B5
00000000000000000000000000000000
00000000000000000000000000000000
00000000000000000000000000000000
A0A1A2A3A4A5787788AAB0B1B2B3B4B5
00000000000000000000000000000000
00000000000000000000000000000000
00000000000000000000000000000000
A0A1A2A3A4A5FF078069B0B1B2B3B4B5
00000000000000000000000000000000
00000000000000000000000000000000
00000000000000000000000000000000
FFFFFFFFFFFFFF078069FFFFFFFFFFFF
)";

TEST(ClassicFiles, BlockTextWrittenByHand) {
    LoadedImage loaded = loadImage(kMiniEml, "card.eml", CardKind::Classic);
    ASSERT_TRUE(loaded.image) << englishText(loaded.error);
    const CardImage &image = *loaded.image;
    EXPECT_EQ(loaded.format, ImageFormat::Eml);
    EXPECT_EQ(image.bytes.size(), 320u); // a Mini
    EXPECT_TRUE(image.allKnown());
    EXPECT_EQ(image.uid, bytes("11223344"));
    EXPECT_EQ(block(image, 2), bytes("DEADBEEF00000000000000000000CAFE"));
    EXPECT_EQ(block(image, 11), bytes("A0A1A2A3A4A5787788AAB0B1B2B3B4B5"));
    EXPECT_EQ(sectorKey(image, 4, false), key("FFFFFFFFFFFF"));
    EXPECT_EQ(sectorKey(image, 2, true), key("B0B1B2B3B4B5"));
}

// A 1K card in sections: sector 0 with its key A not known, sector 15 alone
// besides it; the sectors between are missing.
const char kSectorText[] = R"(+Sector: 0
11223344440804006263646566676869
000102030405060708090A0B0C0D0E0F
--------------------------------
------------FF078069FFFFFFFFFFFF
+Sector: 15
00000000000000000000000000000000
00000000000000000000000000000000
0000000000000000000000000000000-
D3F7D3F7D3F77F078840FFFFFFFFFFFF
)";

TEST(ClassicFiles, SectorTextWrittenByHand) {
    LoadedImage loaded = loadImage(kSectorText, "dump.mct", CardKind::Classic);
    ASSERT_TRUE(loaded.image) << englishText(loaded.error);
    const CardImage &image = *loaded.image;
    EXPECT_EQ(loaded.format, ImageFormat::Mct);
    EXPECT_EQ(image.bytes.size(), 1024u);
    EXPECT_EQ(image.uid, bytes("11223344"));
    EXPECT_FALSE(sectorKey(image, 0, false));
    EXPECT_EQ(sectorKey(image, 0, true), key("FFFFFFFFFFFF"));
    EXPECT_EQ(sectorKey(image, 15, false), key("D3F7D3F7D3F7"));
    EXPECT_FALSE(sectorKey(image, 1, true)); // a missing sector
    EXPECT_TRUE(image.known[16 * 1]);
    EXPECT_FALSE(image.known[16 * 2]);      // a block of dashes
    EXPECT_FALSE(image.known[16 * 4]);      // sector 1
    EXPECT_FALSE(image.known[16 * 62 + 15]); // one digit "-" leaves its byte unknown
    EXPECT_TRUE(image.known[16 * 62 + 14]);
    // Saved again, the file is the same text, but for the byte of one
    // unknown digit, which is unknown as a whole.
    std::string again = kSectorText;
    again.replace(again.find("0000000-"), 8, "000000--");
    EXPECT_EQ(saveImage(image, ImageFormat::Mct), again);
}

// The JSON image of a 1K card with the card's answers, two blocks and the
// keys of sector 0 and of sector 15.
const char kMfcV2[] = R"({
  "Created": "by hand",
  "FileType": "mfc v2",
  "Card": { "UID": "11223344", "ATQA": "0400", "SAK": "08" },
  "blocks": {
    "0": "11223344440804006263646566676869",
    "3": "000000000000FF078069000000000000",
    "63": "00000000000000000000000000000000"
  },
  "SectorKeys": {
    "0": { "KeyA": "A0A1A2A3A4A5", "KeyB": "B0B1B2B3B4B5", "AccessConditions": "FF078069" },
    "15": { "KeyA": "FFFFFFFFFFFF" }
  }
})";

TEST(ClassicFiles, JsonImageWrittenByHand) {
    LoadedImage loaded = loadImage(kMfcV2, "card.json", CardKind::Classic);
    ASSERT_TRUE(loaded.image) << englishText(loaded.error);
    const CardImage &image = *loaded.image;
    EXPECT_EQ(image.bytes.size(), 1024u);
    EXPECT_EQ(image.uid, bytes("11223344"));
    EXPECT_EQ(image.atqa, 0x0004); // sent low byte first
    EXPECT_EQ(image.sak, 0x08);
    EXPECT_EQ(sectorKey(image, 0, false), key("A0A1A2A3A4A5"));
    EXPECT_EQ(sectorKey(image, 0, true), key("B0B1B2B3B4B5"));
    EXPECT_EQ(sectorKey(image, 15, false), key("FFFFFFFFFFFF"));
    // Zeros in a trailer's key bytes are no key: only SectorKeys says one.
    EXPECT_FALSE(sectorKey(image, 15, true));
    EXPECT_TRUE(image.known[3 * 16 + 6]); // the access bits
    EXPECT_FALSE(image.known[1 * 16]);    // a block the file leaves out
}

TEST(ClassicFiles, BlocksOnlyJsonTakesTheTrailersAsTheyStand) {
    const char text[] = R"({"FileType": "mfcard", "blocks": {
        "0": "11223344440804006263646566676869",
        "3": "A0A1A2A3A4A5FF078069B0B1B2B3B4B5"}})";
    LoadedImage loaded = loadImage(text, "old.json", CardKind::Classic);
    ASSERT_TRUE(loaded.image) << englishText(loaded.error);
    EXPECT_EQ(loaded.image->bytes.size(), 320u);
    EXPECT_EQ(sectorKey(*loaded.image, 0, false), key("A0A1A2A3A4A5"));
    EXPECT_EQ(sectorKey(*loaded.image, 0, true), key("B0B1B2B3B4B5"));
}

TEST(ClassicFiles, JsonImageNamesKeysAndAccessInWords) {
    LoadedImage loaded = loadImage(kMiniEml, "card.eml", CardKind::Classic);
    ASSERT_TRUE(loaded.image);
    nlohmann::json j = nlohmann::json::parse(saveImage(*loaded.image, ImageFormat::Json));
    EXPECT_EQ(j["FileType"], "mfc v2");
    EXPECT_EQ(j["Card"]["UID"], "11223344");
    EXPECT_EQ(j["blocks"]["2"], "DEADBEEF00000000000000000000CAFE");
    EXPECT_EQ(j["SectorKeys"]["2"]["KeyA"], "A0A1A2A3A4A5");
    EXPECT_EQ(j["SectorKeys"]["2"]["AccessConditions"], "787788AA");
    // 78 77 88: data blocks C1 C2 C3 = 100 (key B writes), trailer 011.
    EXPECT_EQ(j["SectorKeys"]["2"]["AccessConditionsText"]["block8"],
              "read: key A|B; write: key B; increment: never; decrement, transfer, restore: never");
    EXPECT_EQ(j["SectorKeys"]["2"]["AccessConditionsText"]["block11"],
              "key A read: never, write: key B; access bits read: key A|B, write: key B; key B read: never, write: key B");
}

TEST(ClassicFiles, AccessInWordsCoversFiveBlocksAGroupInALargeSector) {
    cardfacts::ClassicLayout fourK(256);
    const uint8_t transport[3] = {0xFF, 0x07, 0x80};
    std::vector<AccessLine> lines = accessInWords(fourK, 32, transport);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].what, "block128-132");
    EXPECT_EQ(lines[2].what, "block138-142");
    EXPECT_EQ(lines[3].what, "block143");
    EXPECT_EQ(lines[3].words,
              "key A read: never, write: key A; access bits read: key A, write: key A; key B read: key A, write: key A");
    const uint8_t broken[3] = {0xFF, 0x07, 0x81}; // an inverted bit that does not match
    lines = accessInWords(fourK, 32, broken);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].words, "the inverted access bits do not match: the sector is blocked");
}

// An image of the size with random contents; where `gaps`, sectors that no
// key opened and keys that are not known, as a read leaves them.
CardImage randomClassic(size_t size, bool gaps, std::mt19937 &random) {
    std::vector<uint8_t> data(size);
    for (uint8_t &b : data) b = static_cast<uint8_t>(random());
    CardImage image = CardImage::whole(CardKind::Classic, data);
    image.uid.assign(data.begin(), data.begin() + 4);
    if (!gaps) return image;
    cardfacts::ClassicLayout layout(static_cast<int>(size / 16));
    for (int s = 1; s < layout.sectorCount(); ++s) {
        size_t trailer = static_cast<size_t>(layout.trailerOf(s)) * 16;
        if (s % 3 == 1) { // the whole sector unknown
            for (size_t i = static_cast<size_t>(layout.firstBlock(s)) * 16; i < trailer + 16; ++i) {
                image.bytes[i] = 0;
                image.known[i] = false;
            }
        } else if (s % 3 == 2) { // key B unknown
            for (size_t i = trailer + 10; i < trailer + 16; ++i) {
                image.bytes[i] = 0;
                image.known[i] = false;
            }
        }
    }
    return image;
}

// What a format keeps of an image: raw and block text have no mark for an
// unknown byte (it is 00 and reads back as known), nor the card's answers.
CardImage keptBy(ImageFormat format, CardImage image) {
    if (format == ImageFormat::Raw || format == ImageFormat::Eml) image.known.assign(image.bytes.size(), true);
    if (format != ImageFormat::Json) {
        image.atqa.reset();
        image.sak.reset();
    }
    return image;
}

TEST(ClassicFiles, EveryFormatAndSizeRoundTrips) {
    std::mt19937 random(21);
    const std::pair<ImageFormat, const char *> formats[] = {
        {ImageFormat::Raw, "a.mfd"}, {ImageFormat::Eml, "a.eml"}, {ImageFormat::Mct, "a.mct"}, {ImageFormat::Json, "a.json"}};
    for (size_t size : kClassicSizes)
        for (bool gaps : {false, true})
            for (const auto &[format, name] : formats) {
                SCOPED_TRACE(std::string(name) + " " + std::to_string(size) + (gaps ? " with gaps" : ""));
                CardImage image = randomClassic(size, gaps, random);
                image.atqa = 0x0044;
                image.sak = 0x18;
                std::string file = saveImage(image, format);
                LoadedImage loaded = loadImage(file, name, CardKind::Classic);
                ASSERT_TRUE(loaded.image) << englishText(loaded.error);
                EXPECT_EQ(loaded.format, format);
                EXPECT_EQ(*loaded.image, keptBy(format, image));
            }
}

TEST(ClassicFiles, FormatFromTheContentAndTheNameWhereItIsAmbiguous) {
    std::string crlf;
    for (char c : std::string(kMiniEml)) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::string binary(1024, '\0');
    std::string textOf1K(1024, 'A'); // text, and the size of a raw 1K image
    struct Case {
        std::string content;
        const char *name;
        ImageFormat format;
    };
    const Case cases[] = {
        {kMiniEml, "card.txt", ImageFormat::Eml},
        {crlf, "card", ImageFormat::Eml},
        {kSectorText, "card.txt", ImageFormat::Mct},
        {kMfcV2, "card.dat", ImageFormat::Json},
        {binary, "card.eml", ImageFormat::Raw}, // content first
        {textOf1K, "card.bin", ImageFormat::Raw},
        {textOf1K, "card.eml", ImageFormat::Eml},
    };
    for (const Case &c : cases) {
        LoadedImage loaded = loadImage(c.content, c.name, CardKind::Classic);
        EXPECT_EQ(loaded.format, c.format) << c.name;
    }
}

TEST(ClassicFiles, BadFilesAreRefusedNamingWhereAndWhat) {
    std::string eml(kMiniEml);
    auto replaced = [&](size_t at, const std::string &with, size_t length) {
        std::string copy = eml;
        copy.replace(at, length, with);
        return copy;
    };
    struct Case {
        std::string content;
        const char *name;
        ImageProblem problem;
        size_t line, column, offset, found, expected;
        const char *english;
    };
    const size_t line = 33; // characters a line of kMiniEml, its end included
    const Case cases[] = {
        {std::string(1000, '\x01'), "a.bin", ImageProblem::RawSize, 0, 0, 0, 1000, 0,
         "a raw image of Mifare Classic holds 320, 1024, 2048 or 4096 bytes; this one holds 1000"},
        {eml.substr(0, 19 * line), "a.eml", ImageProblem::LineCount, 0, 0, 0, 19, 0,
         "the file has 19 blocks; 20, 64, 128 or 256 expected"},
        {replaced(4 * line + 30, "", 1), "a.eml", ImageProblem::LineLength, 5, 0, 0, 31, 32,
         "line 5: 32 hex digits expected, the line has 31 characters"},
        {replaced(2 * line + 6, "G", 1), "a.eml", ImageProblem::LineDigits, 3, 7, 0, 0, 0,
         "line 3: column 7 is no hex digit (0-9 or A-F)"},
        {replaced(0, "-", 1), "a.eml", ImageProblem::LineDigits, 1, 1, 0, 0, 0, nullptr},
        {"00000000000000000000000000000000\n+Sector: 0\n", "a.mct", ImageProblem::BlockOutsideSector, 1, 0, 0, 0, 0,
         nullptr},
        {"+Sector: 40\n", "a.mct", ImageProblem::SectorNumber, 1, 0, 0, 40, 40,
         "line 1: sector 40 is beyond the card's sectors 0..39"},
        {"+Sector: x\n", "a.mct", ImageProblem::SectorHeader, 1, 0, 0, 0, 0, nullptr},
        {"+Sector: 1\n" + eml.substr(0, 4 * line) + "+Sector: 1\n" + eml.substr(0, 4 * line), "a.mct",
         ImageProblem::SectorRepeated, 6, 0, 0, 1, 0, nullptr},
        {"+Sector: 32\n" + eml.substr(0, 4 * line), "a.mct", ImageProblem::SectorBlocks, 1, 0, 0, 32, 16, nullptr},
        {"{\"FileType\": \"mfc v2\", \"blocks\": {\"0\" \"00\"}}", "a.json", ImageProblem::JsonSyntax, 0, 0, 41, 0, 0,
         nullptr},
        {"{\"FileType\": \"mfc v2\", \"blocks\": {\"0\": 1e999}}", "a.json", ImageProblem::JsonSyntax, 0, 0, 0, 0, 0,
         nullptr}, // a number no double holds
        {"{\"FileType\": \"mfc v3\"}", "a.json", ImageProblem::JsonFileType, 0, 0, 0, 0, 0,
         "the FileType \"mfc v3\" is no card image this program reads"},
        {"{\"FileType\": \"mfc v2\"}", "a.json", ImageProblem::JsonMember, 0, 0, 0, 0, 0,
         "the member \"blocks\" is missing"},
        {"{\"FileType\": \"mfc v2\", \"blocks\": {\"256\": \"00\"}}", "a.json", ImageProblem::BlockNumber, 0, 0, 0, 0, 256,
         nullptr},
        {"{\"FileType\": \"mfc v2\", \"blocks\": {\"1\": \"0011\"}}", "a.json", ImageProblem::BlockValue, 0, 0, 0, 0, 32,
         "block 1: 32 hex digits expected, found \"0011\""},
        {"{\"FileType\": \"mfc v2\", \"blocks\": {}, \"blocks\": {}}", "a.json", ImageProblem::JsonTwice, 0, 0, 0, 0, 0,
         nullptr},
        {std::string(100, '[') + std::string(100, ']'), "a.json", ImageProblem::JsonDepth, 0, 0, 0, 0, 16, nullptr},
        {"{\"FileType\": \"mfu\", \"blocks\": {\"0\": \"04112233\"}}", "a.json", ImageProblem::WrongKind, 0, 0, 0, 0, 0,
         "the file holds an image of UltraLight, not of Mifare Classic"},
        {"", "a.eml", ImageProblem::Empty, 0, 0, 0, 0, 0, nullptr},
        {std::string(kMaxImageFile + 1, '0'), "a.bin", ImageProblem::TooLarge, 0, 0, 0, kMaxImageFile + 1, kMaxImageFile,
         nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.content.substr(0, 60));
        LoadedImage loaded = loadImage(c.content, c.name, CardKind::Classic);
        EXPECT_FALSE(loaded.image); // nothing half-loaded
        EXPECT_EQ(loaded.error.problem, c.problem) << englishText(loaded.error);
        EXPECT_EQ(loaded.error.line, c.line);
        EXPECT_EQ(loaded.error.column, c.column);
        EXPECT_EQ(loaded.error.offset, c.offset);
        EXPECT_EQ(loaded.error.found, c.found);
        EXPECT_EQ(loaded.error.expected, c.expected);
        if (c.english) {
            EXPECT_EQ(englishText(loaded.error), c.english);
        }
    }
}

TEST(ClassicFiles, RawImageNeedsItsKind) {
    LoadedImage loaded = loadImage(std::string(1024, '\0'), "a.bin", std::nullopt);
    EXPECT_FALSE(loaded.image);
    EXPECT_EQ(loaded.error.problem, ImageProblem::NoKind);
    // A text image says its kind itself.
    EXPECT_TRUE(loadImage(kMiniEml, "a.eml", std::nullopt).image);
}

} // namespace
