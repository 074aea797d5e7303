// The Mifare Classic 4K panel on a scripted driver and card: its lists and
// captions, the small-sector window, the large-sector window with its 15 data
// rows and block 15 as the trailer, and the purse on sectors 0..31.
#include "PanelFixture.h"
#include "support/TestContext.h"
#include "ui/panels/iso14443a/T157_MifareS70Ids.h"
#include "ui/panels/iso14443a/CMifareS70Dlg.h"

#include <QComboBox>

using namespace testing_support;

namespace {

using namespace ids::mifare_s70;
// Drives the Mifare 4K panel through the scripted driver drv, card, host box recorder and hint
// sink, and checks its lists, captions in both languages, card finding, and the block numbers sent
// for each window and the purse. Small sectors 0..31 start at sector*4 with four blocks each.
// Large sectors 32..39 start at 128 + (sector-32)*16 with sixteen blocks each. Block 15 of a large
// sector is its trailer, so the large window shows 15 data rows. Tests that talk to the card call
// SelectCard first, and clear the driver's call log before each step they count.
const std::vector<int> &kLargeRows = kLargeWindow.dataRows;
const QString kKey = QStringLiteral("FFFFFFFFFFFF");

class S70Test : public PanelFixture<CMifareS70Dlg> {
protected:
    // Reads each entry's item data as an int, in list order, so a list can be compared to a Range
    // vector; the shown text is checked separately.
    std::vector<int> ItemData(int listId) const {
        std::vector<int> out;
        for (int i = 0; i < dlg->Combo(listId)->count(); ++i) out.push_back(dlg->Combo(listId)->itemData(i).toInt());
        return out;
    }
    // Yields first..first+count-1; for example, Range(32, 8) gives 32..39.
    static std::vector<int> Range(int first, int count) {
        std::vector<int> out;
        for (int i = 0; i < count; ++i) out.push_back(first + i);
        return out;
    }
    // The tests expect authentication with 0x60 because the key A radio is checked by default and
    // these helpers never touch the radios.
    void ReadLarge(int sector) {
        Type(kLargeWindow.key, kKey);
        Choose(kLargeWindow.sectorList, sector);
        dlg->Click(kLargeWindow.read);
    }
    // The block is chosen within the sector (0..15); the panel turns it into an absolute block
    // number, as the write test cases show.
    void WriteLarge(int sector, int block) {
        Type(kLargeWindow.key, kKey);
        Choose(kLargeWindow.sectorList, sector);
        Choose(kLargeWindow.blockList, block);
        dlg->Click(kLargeWindow.write);
    }
};

TEST_F(S70Test, StartsWithItsListsAndOnlyTheLargeWindowWritable) {
    // The purse and the small window offer only the 32 small sectors, and the large window offers
    // only 32..39.
    EXPECT_EQ(ItemData(kPurseSector), Range(0, 32));
    // The purse can only use blocks 1 and 2.
    EXPECT_EQ(ItemData(kPurseBlock), (std::vector<int>{1, 2}));
    EXPECT_EQ(ItemData(kSmallWindow.sectorList), Range(0, 32));
    EXPECT_EQ(ItemData(kSmallWindow.blockList), Range(0, 4));
    EXPECT_EQ(ItemData(kLargeWindow.sectorList), Range(32, 8));
    EXPECT_EQ(dlg->Combo(kLargeWindow.sectorList)->itemText(0), "32");
    EXPECT_EQ(ItemData(kLargeWindow.blockList), Range(0, 16));
    for (int list : {kPurseSector, kPurseBlock, kSmallWindow.sectorList, kSmallWindow.blockList, kLargeWindow.sectorList, kLargeWindow.blockList}) EXPECT_EQ(dlg->SelectedIndex(list), 0) << list;
    // With both lists at index 0 (sector 0, block 0), the small window's write is disabled, while
    // the large window's write stays enabled for any choice.
    EXPECT_FALSE(dlg->IsItemEnabled(kSmallWindow.write));
    EXPECT_TRUE(dlg->IsItemEnabled(kLargeWindow.write));
    for (int radio : {kPurseKeyA, kSmallWindow.radioKeyA, kLargeWindow.radioKeyA}) EXPECT_TRUE(dlg->IsChecked(radio)) << radio;
    ASSERT_EQ(dlg->GroupFrames().size(), 3u);
    EXPECT_EQ(dlg->ScrollHeight(), dlg->height());
    // Each large data row holds one whole 16-byte block.
    for (int row : kLargeRows) EXPECT_EQ(dlg->Hex(row)->GetByteLimit(), 16) << row;
}

TEST(S70CaptionTest, CaptionsFollowTheFourKilobyteAssignment) {
    struct Case {
        std::vector<int> ids;
        const char *chinese;
        const char *english;
    };
    const Case cases[] = {
        {{kPurseGroup}, "钱包功能", "Purse Function"},
        {{kRequest}, "寻卡.ALL", "Request"},
        {{kPurseSectorLabel, kSmallWindow.sectorLabel, kLargeWindow.sectorLabel}, "扇区号", "Sector"},
        {{kPurseBlockLabel, kSmallWindow.blockLabel, kLargeWindow.blockLabel}, "块号", "Block"},
        {{kPurseKeyA, kSmallWindow.radioKeyA, kLargeWindow.radioKeyA}, "A 密钥", "KeyA"},
        {{kPurseKeyB, kSmallWindow.radioKeyB, kLargeWindow.radioKeyB}, "B 密钥", "KeyB"},
        {{kPurseKeyLabel, kSmallWindow.keyLabel, kLargeWindow.keyLabel}, "密钥", "Key"},
        {{kValueDecLabel}, "金额(十进制)", "Value(Dec)"},
        {{kInitialize}, "初始化", "Initialize"},
        {{kIncrement}, "充值", "Increment"},
        {{kDecrement}, "扣款", "Decrement"},
        {{kBalance}, "读余额", "Balance"},
        {{kSmallWindow.read, kLargeWindow.read}, "读卡", "Read Sector"},
        {{kSmallWindow.write, kLargeWindow.write}, "写卡", "Write Block"},
        {{kValueHexLabel}, "金额(十六进制)", "Value(Hex)"},
        {{kRequestIdle}, "寻卡.IDL", "ReqIDL"},
        {{kHalt}, "休眠", "Halt"},
    };
    // Language 0 gives the Chinese captions and 1 gives the English ones, as the ternaries below
    // choose.
    for (int lang : {0, 1}) {
        // The language is set before the dialog is created, and each language gets a fresh dialog
        // instead of the fixture's.
        testing_support::TestContext().SetLanguage(lang);
        CMifareS70Dlg dlg;
        ASSERT_TRUE(dlg.Create(testing_support::TestContext()));
        for (const Case &c : cases)
            for (int id : c.ids)
                EXPECT_EQ(dlg.GetDlgItemText(id), QString::fromUtf8(lang ? c.english : c.chinese)) << id;
        EXPECT_EQ(dlg.GroupFrames()[2].Caption(), lang ? "Operation Window" : "操作窗口");
        // The data rows that carry label ids on the 1K panel keep no caption here.
        for (int id : {kLargeWindow.dataRows[10], kLargeWindow.dataRows[11], kLargeWindow.dataRows[12], kLargeWindow.dataRows[13], kLargeWindow.dataRows[14]}) EXPECT_EQ(dlg.GetDlgItemText(id), "") << id;
    }
    // Restores language 0 so that this test's setting does not reach later tests through the
    // shared context.
    testing_support::TestContext().SetLanguage(0);
}

TEST_F(S70Test, IdleRequestAndHaltHaveTheirOwnIds) {
    dlg->Click(kRequestIdle);
    EXPECT_EQ(drv.names(), (Names{"rf_request", "rf_anticoll", "rf_select"}));
    // 0x26 is the ISO 14443A idle request code, which separates this button from the plain
    // request.
    EXPECT_EQ(ArgsOf("rf_request"), (Args{0, 0x26}));
    drv.clearCalls();
    dlg->Click(kHalt);
    EXPECT_EQ(drv.names(), Names{"rf_halt"});
    EXPECT_EQ(sink.hint, Msg(3));
}

TEST_F(S70Test, RequestFindsTheCardAsTheOneKilobytePanelDoes) {
    drv.setStatus("rf_request", 0x14);
    dlg->Click(kRequest);
    // With rf_request failing with 0x14, the panel tries twice with four calls per attempt, and
    // the serial field stays empty.
    EXPECT_EQ(drv.names().size(), 8u) << "two attempts of four calls";
    EXPECT_EQ(Text(kSerial), "");
    drv.setStatus("rf_request", 0);
    drv.clearCalls();
    dlg->Click(kRequest);
    EXPECT_EQ(drv.names(), kFindCardCalls);
    EXPECT_EQ(Text(kSerial), "DEADBEEF");
    EXPECT_EQ(sink.hint, Msg(3));
}

TEST_F(S70Test, LargeSectorsAuthenticateTheirFirstBlockAndReadSixteenBlocks) {
    SelectCard();
    for (int sector : {32, 35, 39}) {
        drv.clearCalls();
        ReadLarge(sector);
        // For example, sector 35 gives 128 + 3*16 = 176, and sector 39 gives 240.
        const int first = 128 + (sector - 32) * 16;
        EXPECT_EQ(drv.names(), Concat({{"rf_M1_authentication2"}, Repeat("rf_M1_read", 16)})) << sector;
        EXPECT_EQ(ArgsOf("rf_M1_authentication2"), (Args{0, 0x60, first}));
        for (int i = 0; i < 16; ++i) EXPECT_EQ(ArgsOf("rf_M1_read", i), (Args{0, first + i}));
        for (int i = 0; i < 15; ++i) EXPECT_EQ(Text(kLargeRows[i]), HexOf(card.Block(first + i))) << "row " << i;
        const auto trailer = card.Block(first + 15);
        // The trailer is split into key A (bytes 0-5), access bits (6-9) and key B (10-15).
        EXPECT_EQ(Text(kLargeWindow.trailerKeyA), HexOf(Slice(trailer, 0, 6)));
        EXPECT_EQ(Text(kLargeWindow.trailerAccessBits), HexOf(Slice(trailer, 6, 4)));
        EXPECT_EQ(Text(kLargeWindow.trailerKeyB), HexOf(Slice(trailer, 10, 6)));
        EXPECT_EQ(sink.hint, Msg(13));
        // Seventeen log entries, the same as one authentication plus sixteen reads.
        EXPECT_EQ(sink.log.size(), 17u);
    }
}

TEST_F(S70Test, AFailedLargeReadKeepsTheRowsBeforeItAndEmptiesTheRest) {
    SelectCard();
    // The rows are filled first so that rows emptied by the failure differ from rows left
    // untouched.
    for (int row : kLargeRows) Type(row, "AA");
    // Absolute block 185 is row 9 of sector 35 (176 + 9), and reading it returns status 0x15.
    card.readAnswers[176 + 9] = {0x15, 16};
    ReadLarge(35);
    // One authentication plus reads of blocks 176..185; no read follows the failing one.
    EXPECT_EQ(drv.names().size(), 1u + 10u);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Text(kLargeRows[i]), HexOf(card.Block(176 + i)));
    for (int i = 9; i < 15; ++i) EXPECT_EQ(Text(kLargeRows[i]), "");
    EXPECT_EQ(sink.hint, ErrorHint(0x15, "rf_M1_read"));
    // A failed read drops the card selection, so the next operation needs a new request.
    EXPECT_FALSE(dlg->IsCardSelected());
}

TEST_F(S70Test, SmallSectorWindowReadsFourBlocksUpToSectorThirtyOne) {
    SelectCard();
    Type(kSmallWindow.key, kKey);
    Choose(kSmallWindow.sectorList, 31);
    dlg->Click(kSmallWindow.read);
    // Sector 31 starts at 31*4 = 124, so its trailer is block 127.
    EXPECT_EQ(ArgsOf("rf_M1_authentication2"), (Args{0, 0x60, 124}));
    // One authentication plus the four reads of blocks 124..127.
    EXPECT_EQ(drv.names().size(), 5u);
    EXPECT_EQ(ArgsOf("rf_M1_read", 3), (Args{0, 127}));
    EXPECT_EQ(Text(kSmallWindow.dataRows[2]), HexOf(card.Block(126)));
    EXPECT_EQ(Text(kSmallWindow.trailerKeyB), HexOf(Slice(card.Block(127), 10, 6)));
}

TEST_F(S70Test, TheTrailerQuestionFollowsTheSectorSize) {
    SelectCard();
    // Valid access bits keep the trailer writes from being refused before the question is asked
    // (see the refusal test below).
    Type(kSmallWindow.trailerAccessBits, "FF078069"); // consistent access bits in both windows
    Type(kLargeWindow.trailerAccessBits, "FF078069");
    struct Case {
        int window;
        int sector, block;
        bool asks;
        int absolute;
    };
    // Block 15 is the trailer only in large sectors: 39/15 gives 128+7*16+15 = 255 and asks, while
    // 35/3 gives 179 and does not. Block 3 is the trailer in small sectors: 31/3 gives 127 and
    // asks.
    const Case cases[] = {
        {2, 32, 15, true, 143}, {2, 39, 15, true, 255}, {2, 35, 3, false, 179},
        {2, 32, 0, false, 128}, {1, 31, 3, true, 127},  {1, 0, 3, true, 3},
    };
    for (const Case &c : cases) {
        drv.clearCalls();
        // The host is cleared so that boxes counts only this case's question; with no scripted
        // answer, the write still goes out, as the rf_M1_write check shows.
        host.clear();
        if (c.window == 2) {
            WriteLarge(c.sector, c.block);
        } else {
            Type(kSmallWindow.key, kKey);
            Choose(kSmallWindow.sectorList, c.sector);
            Choose(kSmallWindow.blockList, c.block);
            dlg->Click(kSmallWindow.write);
        }
        EXPECT_EQ(host.boxes.size(), c.asks ? 1u : 0u) << c.sector << "/" << c.block;
        if (c.asks) {
            EXPECT_EQ(host.boxes[0].text, Msg(14));
        }
        EXPECT_EQ(ArgsOf("rf_M1_write"), (Args{0, c.absolute})) << c.sector << "/" << c.block;
        EXPECT_EQ(sink.hint, Msg(15));
    }
}

TEST_F(S70Test, LargeWindowComposesRowsAndTheTrailerOfBlockFifteen) {
    SelectCard();
    Type(kLargeWindow.dataRows[13], "00112233445566778899AABBCCDDEEFF"); // row of block 13
    WriteLarge(36, 13);
    // Sector 36 starts at 128 + 4*16 = 192, so row 13 is block 205.
    EXPECT_EQ(ArgsOf("rf_M1_authentication2"), (Args{0, 0x60, 192}));
    EXPECT_EQ(card.Block(205), (std::vector<unsigned char>{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88,
                                                           0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}));

    Type(kLargeWindow.trailerKeyA, "A0A1A2A3A4A5");
    Type(kLargeWindow.trailerAccessBits, "7F078869");
    // Key B is given only two bytes; the trailer written below fills bytes 12-15 with zeros.
    Type(kLargeWindow.trailerKeyB, "B0B1");
    // IDOK confirms the trailer question, so block 207 (192 + 15) is written.
    host.answers = {platform::IDOK};
    WriteLarge(36, 15);
    EXPECT_EQ(card.Block(207), (std::vector<unsigned char>{0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0x7F, 0x07, 0x88,
                                                           0x69, 0xB0, 0xB1, 0, 0, 0, 0}));
}

TEST_F(S70Test, CancellingTheLargeTrailerWriteMakesNoCall) {
    SelectCard();
    Type(kLargeWindow.trailerAccessBits, "FF078069");
    host.answers = {platform::IDCANCEL};
    WriteLarge(33, 15);
    EXPECT_EQ(host.boxes.size(), 1u);
    // Cancelling stops the write before authentication, so the driver sees no call at all and the
    // selection is kept.
    EXPECT_TRUE(drv.calls.empty());
    EXPECT_TRUE(dlg->IsCardSelected());
}

TEST_F(S70Test, TheLargeTrailerWithInconsistentAccessBitsIsRefusedWithoutACall) {
    SelectCard();
    Type(kLargeWindow.trailerAccessBits, "FF078169"); // C2 of the trailer without its inverted copy
    WriteLarge(33, 15);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, Msg(69));
    EXPECT_TRUE(drv.calls.empty());
    EXPECT_TRUE(dlg->IsCardSelected()) << "nothing was sent, the selection stands";
}

TEST_F(S70Test, WriteButtonOfTheSmallWindowFollowsTheRuleAndTheLargeOneStaysEnabled) {
    // The block list stays at 0, so only the sector decides here: sector 20, block 0 is writable
    // and sector 0, block 0 is not.
    Choose(kSmallWindow.sectorList, 20);
    EXPECT_TRUE(dlg->IsItemEnabled(kSmallWindow.write));
    Choose(kSmallWindow.sectorList, 0);
    EXPECT_FALSE(dlg->IsItemEnabled(kSmallWindow.write));
    Choose(kLargeWindow.sectorList, 39);
    Choose(kLargeWindow.blockList, 0);
    EXPECT_TRUE(dlg->IsItemEnabled(kLargeWindow.write));
}

TEST_F(S70Test, PurseWorksOnSmallSectorsUpToThirtyOne) {
    SelectCard();
    Type(kPurseKey, kKey);
    Choose(kPurseSector, 31);
    Choose(kPurseBlock, 2);
    Type(kValueDec, "1000");
    dlg->Click(kIncrement);
    EXPECT_EQ(drv.names(), (Names{"rf_M1_authentication2", "rf_M1_increment"}));
    // Sector 31 authenticates at block 124, and purse block 2 is absolute block 126.
    EXPECT_EQ(ArgsOf("rf_M1_authentication2"), (Args{0, 0x60, 124}));
    EXPECT_EQ(ArgsOf("rf_M1_increment"), (Args{0, 126, 1000}));
    EXPECT_EQ(sink.hint, Msg(10));

    // Typing hex 64 updates the decimal field to 100, since 0x64 = 100.
    Type(kValueHex, "64");
    EXPECT_EQ(Text(kValueDec), "100");
}

} // namespace
