// Card image errors in the operator's language, and what the file dialog
// offers. Every reason a file is refused reads in Chinese with the line,
// column, offset, block and numbers of the error; in English it says what
// the file layer's own English says, word for word.
#include "ui/shell/CardImageFiles.h"
#include "support/TestContext.h"

#include "app/Settings.h"
#include "cardfiles/ImageError.h"

#include <gtest/gtest.h>

namespace {

using cardfiles::ImageError;
using cardfiles::ImageProblem;

class CardImageFilesTest : public ::testing::Test {
protected:
    ~CardImageFilesTest() override { testing_support::TestContext().SetLanguage(m_saved); }
    uint32_t m_saved = testing_support::TestContext().Language();
};

ImageError Error(ImageProblem problem, std::size_t line = 0, std::size_t column = 0, std::size_t offset = 0,
                 std::size_t block = 0, std::size_t expected = 0, std::size_t found = 0, std::string subject = {},
                 std::string detail = {}) {
    ImageError e{problem};
    e.line = line;
    e.column = column;
    e.offset = offset;
    e.block = block;
    e.expected = expected;
    e.found = found;
    e.subject = std::move(subject);
    e.detail = std::move(detail);
    return e;
}

const struct {
    ImageError error;
    const char *chinese;
} kErrors[] = {
    {Error(ImageProblem::TooLarge, 0, 0, 0, 0, 1048576, 2000000), "文件有 2000000 个字节；卡数据文件最多 1048576 个字节"},
    {Error(ImageProblem::Empty), "文件是空的"},
    {Error(ImageProblem::RawSize, 0, 0, 0, 0, 0, 1000, "320, 1024, 2048 or 4096", "Mifare Classic"),
     "Mifare Classic 的原始数据有 320, 1024, 2048 or 4096 个字节；此文件有 1000 个字节"},
    {Error(ImageProblem::NoKind), "原始数据没有说明是哪种卡：请指定卡类型"},
    {Error(ImageProblem::WrongKind, 0, 0, 0, 0, 0, 0, "Mifare Classic", "UltraLight"),
     "文件是 UltraLight 的数据，不是 Mifare Classic 的数据"},
    {Error(ImageProblem::WrongKind, 0, 0, 0, 0, 0, 0, "memory card", "SR176"), "文件是 SR176 的数据，不是 存储卡 的数据"},
    {Error(ImageProblem::NotText, 0, 0, 17), "偏移 17：文本数据中有不是文本的字节"},
    {Error(ImageProblem::LineLength, 12, 0, 0, 0, 32, 31), "第 12 行：应为 32 个十六进制数字，此行有 31 个字符"},
    {Error(ImageProblem::LineDigits, 3, 5, 0, 0, 0, 0, {}, "G"), "第 3 行：第 5 列不是十六进制数字 (G)"},
    {Error(ImageProblem::LineDigits, 3, 5), "第 3 行：第 5 列不是十六进制数字"},
    {Error(ImageProblem::LineCount, 0, 0, 0, 0, 0, 63, "20, 64, 128 or 256"), "文件有 63 个块；应为 20, 64, 128 or 256 个"},
    {Error(ImageProblem::SectorHeader, 6), "第 6 行：应为 \"+Sector: N\""},
    {Error(ImageProblem::SectorNumber, 1, 0, 0, 0, 40, 40), "第 1 行：扇区 40 超出了卡的扇区 0..39"},
    {Error(ImageProblem::SectorRepeated, 11, 0, 0, 0, 0, 2), "第 11 行：扇区 2 在文件中出现了两次"},
    {Error(ImageProblem::SectorBlocks, 7, 0, 0, 0, 4, 1), "第 7 行：扇区 1 有 4 个块，文件给出的块数不同"},
    {Error(ImageProblem::BlockOutsideSector, 1), "第 1 行：块出现在第一个 \"+Sector: N\" 行之前"},
    {Error(ImageProblem::JsonSyntax, 0, 0, 42, 0, 0, 0, {}, "unexpected end of input"),
     "偏移 42：不是有效的 JSON（unexpected end of input）"},
    {Error(ImageProblem::JsonMember, 0, 0, 0, 0, 0, 0, "Card.UID"), "缺少成员 \"Card.UID\""},
    {Error(ImageProblem::JsonType, 0, 0, 0, 0, 0, 0, "blocks", "an object"), "成员 \"blocks\" 必须是 an object"},
    {Error(ImageProblem::JsonFileType, 0, 0, 0, 0, 0, 0, {}, "mfx"), "FileType \"mfx\" 不是本程序能读的卡数据"},
    {Error(ImageProblem::JsonTwice, 0, 0, 0, 0, 0, 0, "blocks"), "成员 \"blocks\" 在同一个对象中出现了两次"},
    {Error(ImageProblem::JsonDepth, 0, 0, 0, 0, 64), "对象和列表的嵌套超过了 64 层"},
    {Error(ImageProblem::FormatKind, 0, 0, 0, 0, 0, 0, "raw", "ISO 15693"), "raw 文件不能保存 ISO 15693 的数据"},
    {Error(ImageProblem::BlockNumber, 0, 0, 0, 0, 64, 0, "64"), "块 \"64\" 不是卡的块（应为 0..63）"},
    {Error(ImageProblem::BlockValue, 0, 0, 0, 5, 32, 0, {}, "00FF"), "块 5：应为 32 个十六进制数字，实际为 \"00FF\""},
    {Error(ImageProblem::Geometry, 0, 0, 0, 0, 0, 0, "block count", "28 blocks of 4 bytes"),
     "卡数据的 block count 与其块不符 (28 blocks of 4 bytes)"},
    {Error(ImageProblem::KeyFileLine, 4, 0, 0, 0, 0, 0, {}, "FFFF"), "第 4 行：应为 12 个十六进制数字的密钥，实际为 \"FFFF\""},
    {Error(ImageProblem::KeyFileLine, 4), "第 4 行：应为 12 个十六进制数字的密钥"},
    {Error(ImageProblem::KeyListSize, 0, 0, 0, 0, 0, 100),
     "密钥列表每个扇区 12 个字节，共 5、16、32 或 40 个扇区；此文件有 100 个字节"},
    {Error(ImageProblem::CardSize, 0, 0, 0, 0, 1024, 4096), "卡数据有 4096 个字节；此卡的存储器有 1024 个字节"},
};

TEST_F(CardImageFilesTest, EveryRefusalReadsInChineseWithItsNumbers) {
    for (const auto &c : kErrors)
        EXPECT_EQ(ImageErrorText(0, c.error).toStdString(), c.chinese) << static_cast<int>(c.error.problem);
}

TEST_F(CardImageFilesTest, EveryRefusalReadsInEnglishAsTheFileLayerSaysIt) {
    for (const auto &c : kErrors)
        EXPECT_EQ(ImageErrorText(1, c.error).toStdString(), cardfiles::englishText(c.error))
            << static_cast<int>(c.error.problem);
}

// The save dialog names each format of the card by its extensions; the load
// dialog adds every format at once and any file; the zones of a card with
// several memories are named in front of their formats.
TEST_F(CardImageFilesTest, TheFileDialogOffersTheFormatsOfTheCardByName) {
    using cardfiles::CardKind;
    using cardfiles::ImageFormat;
    const std::vector<ImageOffer> classic = {ImageOfferOf(
        "card", CardKind::Classic, {ImageFormat::Raw, ImageFormat::Eml, ImageFormat::Mct, ImageFormat::Json})};
    std::vector<std::string> save, load;
    for (const ImageFileFilter &f : ImageFileFilters(1, classic, true)) save.push_back(f.text.toStdString());
    for (const ImageFileFilter &f : ImageFileFilters(1, classic, false)) load.push_back(f.text.toStdString());
    EXPECT_EQ(save, (std::vector<std::string>{"Raw image (*.bin *.mfd *.dump)", "Emulator text (*.eml)",
                                              "Sector text (*.mct)", "JSON image (*.json)"}));
    ASSERT_FALSE(load.empty());
    EXPECT_EQ(load.front(), "All card data files (*.bin *.mfd *.dump *.eml *.mct *.json)");
    EXPECT_EQ(load.back(), "All files (*)");

    ImageOffer user = ImageOfferOf("user-zone", CardKind::Raw, {ImageFormat::Raw});
    user.zone = MsgId::UserZone;
    ImageOffer config = ImageOfferOf("configuration-zone", CardKind::Raw, {ImageFormat::Raw});
    config.zone = MsgId::ConfigurationZone;
    const std::vector<ImageFileFilter> zones = ImageFileFilters(1, {user, config}, true);
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_EQ(zones[0].text.toStdString(), "User zone: Raw image (*.bin *.mfd *.dump)");
    EXPECT_EQ(zones[1].text.toStdString(), "Configuration zone: Raw image (*.bin *.mfd *.dump)");
    EXPECT_EQ(zones[1].offer, 1u);
}

} // namespace
