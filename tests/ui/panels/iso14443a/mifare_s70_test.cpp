// The Mifare Classic 4K panel on a scripted driver and card: its lists and
// captions, the small-sector window, the large-sector window with its 15 data
// rows and block 15 as the trailer, and the purse on sectors 0..31.
#include "PanelFixture.h"
#include "ui/panels/iso14443a/CMifareS70Dlg.h"

#include <QComboBox>

using namespace testing_support;

namespace {

const int kLargeRows[15] = {1079, 1081, 1083, 1214, 1215, 1216, 1088, 1091,
                            1093, 1096, 1105, 1106, 1107, 1113, 1114};
const QString kKey = QStringLiteral("FFFFFFFFFFFF");

class S70Test : public PanelFixture<CMifareS70Dlg> {
protected:
    std::vector<int> ItemData(int listId) const {
        std::vector<int> out;
        for (int i = 0; i < dlg->Combo(listId)->count(); ++i) out.push_back(dlg->Combo(listId)->itemData(i).toInt());
        return out;
    }
    static std::vector<int> Range(int first, int count) {
        std::vector<int> out;
        for (int i = 0; i < count; ++i) out.push_back(first + i);
        return out;
    }
    void ReadLarge(int sector) {
        Type(1005, kKey);
        Choose(1062, sector);
        dlg->Click(1071);
    }
    void WriteLarge(int sector, int block) {
        Type(1005, kKey);
        Choose(1062, sector);
        Choose(1095, block);
        dlg->Click(1074);
    }
};

TEST_F(S70Test, StartsWithItsListsAndOnlyTheLargeWindowWritable) {
    EXPECT_EQ(ItemData(1050), Range(0, 32));
    EXPECT_EQ(ItemData(1058), (std::vector<int>{1, 2}));
    EXPECT_EQ(ItemData(1061), Range(0, 32));
    EXPECT_EQ(ItemData(1094), Range(0, 4));
    EXPECT_EQ(ItemData(1062), Range(32, 8));
    EXPECT_EQ(dlg->Combo(1062)->itemText(0), "32");
    EXPECT_EQ(ItemData(1095), Range(0, 16));
    for (int list : {1050, 1058, 1061, 1094, 1062, 1095}) EXPECT_EQ(dlg->SelectedIndex(list), 0) << list;
    EXPECT_FALSE(dlg->IsItemEnabled(1073));
    EXPECT_TRUE(dlg->IsItemEnabled(1074));
    for (int radio : {1051, 1064, 1066}) EXPECT_TRUE(dlg->IsChecked(radio)) << radio;
    ASSERT_EQ(dlg->GroupFrames().size(), 3u);
    EXPECT_EQ(dlg->m_nScrollHeight, dlg->height());
    for (int row : kLargeRows) EXPECT_EQ(dlg->Hex(row)->GetByteLimit(), 16) << row;
}

TEST(S70CaptionTest, CaptionsFollowTheFourKilobyteAssignment) {
    struct Case {
        std::vector<int> ids;
        const char *chinese;
        const char *english;
    };
    const Case cases[] = {
        {{1110}, "钱包功能", "Purse Function"},
        {{1010}, "寻卡.ALL", "Request"},
        {{1097, 1099, 1102}, "扇区号", "Sector"},
        {{1109, 1100, 1103}, "块号", "Block"},
        {{1051, 1064, 1066}, "A 密钥", "KeyA"},
        {{1052, 1065, 1067}, "B 密钥", "KeyB"},
        {{1098, 1101, 1104}, "密钥", "Key"},
        {{1108}, "金额(十进制)", "Value(Dec)"},
        {{1056}, "初始化", "Initialize"},
        {{1057}, "充值", "Increment"},
        {{1059}, "扣款", "Decrement"},
        {{1060}, "读余额", "Balance"},
        {{1070, 1071}, "读卡", "Read Sector"},
        {{1073, 1074}, "写卡", "Write Block"},
        {{1115}, "金额(十六进制)", "Value(Hex)"},
        {{1011}, "寻卡.IDL", "ReqIDL"},
        {{1012}, "休眠", "Halt"},
    };
    for (int lang : {0, 1}) {
        g_nLanguage = lang;
        CMifareS70Dlg dlg;
        ASSERT_TRUE(dlg.Create());
        for (const Case &c : cases)
            for (int id : c.ids)
                EXPECT_EQ(dlg.GetDlgItemText(id), QString::fromUtf8(lang ? c.english : c.chinese)) << id;
        EXPECT_EQ(dlg.GroupFrames()[2].Caption(), lang ? "Operation Window" : "操作窗口");
        // The data rows that carry label ids on the 1K panel keep no caption here.
        for (int id : {1105, 1106, 1107, 1113, 1114}) EXPECT_EQ(dlg.GetDlgItemText(id), "") << id;
    }
    g_nLanguage = 0;
}

TEST_F(S70Test, IdleRequestAndHaltHaveTheirOwnIds) {
    dlg->Click(1011);
    EXPECT_EQ(drv.names(), (Names{"rf_request", "rf_anticoll", "rf_select"}));
    EXPECT_EQ(ArgsOf("rf_request"), (Args{0, 0x26}));
    drv.clearCalls();
    dlg->Click(1012);
    EXPECT_EQ(drv.names(), Names{"rf_halt"});
    EXPECT_EQ(sink.hint, Msg(3));
}

TEST_F(S70Test, RequestFindsTheCardAsTheOneKilobytePanelDoes) {
    drv.setStatus("rf_request", 0x14);
    dlg->Click(1010);
    EXPECT_EQ(drv.names().size(), 8u) << "two attempts of four calls";
    EXPECT_EQ(Text(1049), "");
    drv.setStatus("rf_request", 0);
    drv.clearCalls();
    dlg->Click(1010);
    EXPECT_EQ(drv.names(), kFindCardCalls);
    EXPECT_EQ(Text(1049), "DEADBEEF");
    EXPECT_EQ(sink.hint, Msg(3));
}

TEST_F(S70Test, LargeSectorsAuthenticateTheirFirstBlockAndReadSixteenBlocks) {
    SelectCard();
    for (int sector : {32, 35, 39}) {
        drv.clearCalls();
        ReadLarge(sector);
        const int first = 128 + (sector - 32) * 16;
        EXPECT_EQ(drv.names(), Concat({{"rf_M1_authentication2"}, Repeat("rf_M1_read", 16)})) << sector;
        EXPECT_EQ(ArgsOf("rf_M1_authentication2"), (Args{0, 0x60, first}));
        for (int i = 0; i < 16; ++i) EXPECT_EQ(ArgsOf("rf_M1_read", i), (Args{0, first + i}));
        for (int i = 0; i < 15; ++i) EXPECT_EQ(Text(kLargeRows[i]), HexOf(card.Block(first + i))) << "row " << i;
        const auto trailer = card.Block(first + 15);
        EXPECT_EQ(Text(1090), HexOf(Slice(trailer, 0, 6)));
        EXPECT_EQ(Text(1092), HexOf(Slice(trailer, 6, 4)));
        EXPECT_EQ(Text(1089), HexOf(Slice(trailer, 10, 6)));
        EXPECT_EQ(sink.hint, Msg(13));
        EXPECT_EQ(sink.log.size(), 17u);
    }
}

TEST_F(S70Test, AFailedLargeReadKeepsTheRowsBeforeItAndEmptiesTheRest) {
    SelectCard();
    for (int row : kLargeRows) Type(row, "AA");
    card.readAnswers[176 + 9] = {0x15, 16};
    ReadLarge(35);
    EXPECT_EQ(drv.names().size(), 1u + 10u);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Text(kLargeRows[i]), HexOf(card.Block(176 + i)));
    for (int i = 9; i < 15; ++i) EXPECT_EQ(Text(kLargeRows[i]), "");
    EXPECT_EQ(sink.hint, ErrorHint(0x15, "rf_M1_read"));
    EXPECT_FALSE(dlg->m_bCardSelected);
}

TEST_F(S70Test, SmallSectorWindowReadsFourBlocksUpToSectorThirtyOne) {
    SelectCard();
    Type(1004, kKey);
    Choose(1061, 31);
    dlg->Click(1070);
    EXPECT_EQ(ArgsOf("rf_M1_authentication2"), (Args{0, 0x60, 124}));
    EXPECT_EQ(drv.names().size(), 5u);
    EXPECT_EQ(ArgsOf("rf_M1_read", 3), (Args{0, 127}));
    EXPECT_EQ(Text(1078), HexOf(card.Block(126)));
    EXPECT_EQ(Text(1087), HexOf(Slice(card.Block(127), 10, 6)));
}

TEST_F(S70Test, TheTrailerQuestionFollowsTheSectorSize) {
    SelectCard();
    Type(1086, "FF078069"); // consistent access bits in both windows
    Type(1092, "FF078069");
    struct Case {
        int window;
        int sector, block;
        bool asks;
        int absolute;
    };
    const Case cases[] = {
        {2, 32, 15, true, 143}, {2, 39, 15, true, 255}, {2, 35, 3, false, 179},
        {2, 32, 0, false, 128}, {1, 31, 3, true, 127},  {1, 0, 3, true, 3},
    };
    for (const Case &c : cases) {
        drv.clearCalls();
        host.clear();
        if (c.window == 2) {
            WriteLarge(c.sector, c.block);
        } else {
            Type(1004, kKey);
            Choose(1061, c.sector);
            Choose(1094, c.block);
            dlg->Click(1073);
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
    Type(1113, "00112233445566778899AABBCCDDEEFF"); // row of block 13
    WriteLarge(36, 13);
    EXPECT_EQ(ArgsOf("rf_M1_authentication2"), (Args{0, 0x60, 192}));
    EXPECT_EQ(card.Block(205), (std::vector<unsigned char>{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88,
                                                           0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}));

    Type(1090, "A0A1A2A3A4A5");
    Type(1092, "7F078869");
    Type(1089, "B0B1");
    host.answers = {platform::IDOK};
    WriteLarge(36, 15);
    EXPECT_EQ(card.Block(207), (std::vector<unsigned char>{0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0x7F, 0x07, 0x88,
                                                           0x69, 0xB0, 0xB1, 0, 0, 0, 0}));
}

TEST_F(S70Test, CancellingTheLargeTrailerWriteMakesNoCall) {
    SelectCard();
    Type(1092, "FF078069");
    host.answers = {platform::IDCANCEL};
    WriteLarge(33, 15);
    EXPECT_EQ(host.boxes.size(), 1u);
    EXPECT_TRUE(drv.calls.empty());
    EXPECT_TRUE(dlg->m_bCardSelected);
}

TEST_F(S70Test, TheLargeTrailerWithInconsistentAccessBitsIsRefusedWithoutACall) {
    SelectCard();
    Type(1092, "FF078169"); // C2 of the trailer without its inverted copy
    WriteLarge(33, 15);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, Msg(69));
    EXPECT_TRUE(drv.calls.empty());
    EXPECT_TRUE(dlg->m_bCardSelected) << "nothing was sent, the selection stands";
}

TEST_F(S70Test, WriteButtonOfTheSmallWindowFollowsTheRuleAndTheLargeOneStaysEnabled) {
    Choose(1061, 20);
    EXPECT_TRUE(dlg->IsItemEnabled(1073));
    Choose(1061, 0);
    EXPECT_FALSE(dlg->IsItemEnabled(1073));
    Choose(1062, 39);
    Choose(1095, 0);
    EXPECT_TRUE(dlg->IsItemEnabled(1074));
}

TEST_F(S70Test, PurseWorksOnSmallSectorsUpToThirtyOne) {
    SelectCard();
    Type(1053, kKey);
    Choose(1050, 31);
    Choose(1058, 2);
    Type(1054, "1000");
    dlg->Click(1057);
    EXPECT_EQ(drv.names(), (Names{"rf_M1_authentication2", "rf_M1_increment"}));
    EXPECT_EQ(ArgsOf("rf_M1_authentication2"), (Args{0, 0x60, 124}));
    EXPECT_EQ(ArgsOf("rf_M1_increment"), (Args{0, 126, 1000}));
    EXPECT_EQ(sink.hint, Msg(10));

    Type(1055, "64");
    EXPECT_EQ(Text(1054), "100");
}

} // namespace
