// The Mifare UltraLight panel on a scripted driver and card: find card with
// its two attempts and the idle request, reading the 16 pages, writing one
// page, the highlighted fields, captions and start-up.
#include "support/PanelCaptions.h"
#include "support/TestContext.h"
#include "PanelFixture.h"
#include "ui/panels/iso14443a/T143_UltraLightIds.h"
#include "ui/panels/iso14443a/CUltraLightDlg.h"

#include <QComboBox>
#include <QGroupBox>

using namespace testing_support;

namespace {

using namespace ids::ultralight;

// Fields of pages 0..15; page 2 is in two halves, listed as kPage2Low + kPage2High.
const int kPageFields[] = {kPage0,        kPage1,        kPage2Low,     kPage2High,    kPage3,        PageField(4),
                           PageField(5),  PageField(6),  PageField(7),  PageField(8),  PageField(9),  PageField(10),
                           PageField(11), PageField(12), PageField(13), PageField(14), PageField(15)};
// This is one attempt of find card: the activation sequence followed by the UltraLight select.
const Names kFindCalls{"rf_antenna_sta", "rf_init_type", "rf_antenna_sta", "rf_request", "rf_ul_select"};

class UltraLightTest : public PanelFixture<CUltraLightDlg> {
protected:
    // This covers all 17 page fields, including both halves of page 2.
    void FillAllPages(const QString &text) {
        for (int id : kPageFields) Type(id, text);
    }
    // A read at page address 4i answers the scripted card's block 4i: pages 4i..4i+3.
    QString Page(int page) const {
        // For example, page 6 becomes block 4 sliced from byte 8 for four bytes.
        return HexOf(Slice(card.Block(page / 4 * 4), page % 4 * 4, 4));
    }
};

// Fourteen pages, 2 to 15, are listed, with 2 selected. The halves of page 2 take two bytes each
// and every other field takes four. The scroll height adds a 50 margin below the frame.
TEST_F(UltraLightTest, StartsWithPagesTwoToFifteenAndCaptions) {
    ASSERT_EQ(dlg->Combo(kPageList)->count(), 14);
    EXPECT_EQ(dlg->Combo(kPageList)->itemText(0), "2");
    EXPECT_EQ(dlg->Combo(kPageList)->itemData(13).toInt(), 15);
    EXPECT_EQ(dlg->SelectedData(kPageList), 2);
    for (int id : kPageFields) EXPECT_EQ(dlg->Hex(id)->GetByteLimit(), (id == kPage2Low || id == kPage2High) ? 2 : 4) << id;
    const auto *frame = dlg->findChild<QGroupBox *>();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(dlg->ScrollHeight(), frame->geometry().bottom() + 1 + 50);
}

TEST(UltraLightCaptionTest, CaptionsInBothLanguages) {
    testing_support::ExpectCaptionsInBothLanguages<CUltraLightDlg>(
        {{kSerialLabel, "SN0.......SN6", "SN0.......SN6"}, {kPageLabel, "页地址", "Page"},
         {kRequestAll, "寻卡.ALL", "ReqALL"},             {kReadCard, "读卡", "Read Card"},
         {kWritePage, "写卡", "Write Page"},             {kRequestIdle, "寻卡.IDL", "ReqIDL"},
         {kHalt, "休眠", "Halt"}});
}

// Only the upper half of page 2 and page 3 are drawn yellow on red. The lower half of page 2 keeps
// a different background.
TEST_F(UltraLightTest, TheLockBytesAndTheOneTimePageAreYellowOnRed) {
    for (int id : {kPage2High, kPage3}) {
        const QPalette p = dlg->GetDlgItem(id)->palette();
        EXPECT_EQ(p.color(QPalette::Text), QColor(255, 255, 0)) << id;
        EXPECT_EQ(p.color(QPalette::Base), QColor(240, 0, 0)) << id;
    }
    const QPalette plain = dlg->GetDlgItem(kPage2Low)->palette();
    EXPECT_NE(plain.color(QPalette::Base), QColor(240, 0, 0));
}

// On success the seven-byte serial appears and every page field is emptied. The log holds one
// entry for each of the five calls.
TEST_F(UltraLightTest, FindCardShowsTheWholeSerialAndEmptiesThePages) {
    FillAllPages("11");
    dlg->Click(kRequestAll);
    EXPECT_EQ(drv.names(), kFindCalls);
    EXPECT_EQ(ArgsOf("rf_antenna_sta", 0), (Args{0, 0}));
    EXPECT_EQ(ArgsOf("rf_init_type"), (Args{0, 0x41}));
    EXPECT_EQ(ArgsOf("rf_antenna_sta", 1), (Args{0, 1}));
    EXPECT_EQ(ArgsOf("rf_request"), (Args{0, 0x52}));
    EXPECT_EQ(host.sleeps, std::vector<unsigned>{20}) << "one wait, after the protocol choice";
    EXPECT_EQ(Text(kSerial), "04112233445566");
    for (int id : kPageFields) EXPECT_EQ(Text(id), "") << id;
    EXPECT_EQ(sink.hint, Msg(3));
    EXPECT_EQ(sink.log.size(), 5u);
}

// A failing select makes find card run its sequence twice, each time with its own 20 wait. The
// serial is emptied, but the pages typed before stay.
TEST_F(UltraLightTest, FindCardWithNoCardMakesTwoAttemptsAndKeepsThePages) {
    Type(kSerial, "0102");
    FillAllPages("11");
    card.ulSelectStatus = 0x33;
    dlg->Click(kRequestAll);
    EXPECT_EQ(drv.names(), Concat({kFindCalls, kFindCalls}));
    EXPECT_EQ(host.sleeps, (std::vector<unsigned>{20, 20}));
    EXPECT_EQ(Text(kSerial), "");
    EXPECT_EQ(Text(kPage0), "11");
    EXPECT_EQ(sink.hint, ErrorHint(0x33, "rf_ul_select"));
}

// With the port closed, both find buttons empty the serial, beep once and report. The other
// buttons only report. No driver call is made and nothing is logged.
TEST_F(UltraLightTest, WithThePortClosedFindCardEmptiesTheSerialAndReportsOnly) {
    testing_support::SetPortOpen(false);
    for (int button : {kRequestAll, kRequestIdle}) {
        Type(kSerial, "0102");
        FillAllPages("11");
        host.clear();
        dlg->Click(button);
        EXPECT_EQ(Text(kSerial), "") << button;
        EXPECT_EQ(Text(kPage0), "11");
        EXPECT_EQ(sink.hint, "Error: 端口未打开");
        EXPECT_EQ(host.beeps.size(), 1u);
    }
    for (int button : {kReadCard, kWritePage, kHalt}) {
        dlg->Click(button);
        EXPECT_EQ(Text(kPage0), "11") << button;
        EXPECT_EQ(sink.hint, "Error: 端口未打开");
    }
    EXPECT_TRUE(drv.calls.empty());
    EXPECT_TRUE(sink.log.empty());
}

// The idle request sends only the request, with 0x26, and no antenna reset or wait. If it fails,
// no select follows. On success, the select gives the same serial as find card.
TEST_F(UltraLightTest, IdleRequestAsksOnceWithoutTouchingTheField) {
    drv.setStatus("rf_request", 0x14);
    dlg->Click(kRequestIdle);
    EXPECT_EQ(drv.names(), Names{"rf_request"});
    EXPECT_EQ(ArgsOf("rf_request"), (Args{0, 0x26}));
    EXPECT_EQ(sink.hint, ErrorHint(0x14, "rf_request"));
    drv.setStatus("rf_request", 0);
    drv.clearCalls();
    dlg->Click(kRequestIdle);
    EXPECT_EQ(drv.names(), (Names{"rf_request", "rf_ul_select"}));
    EXPECT_TRUE(host.sleeps.empty());
    EXPECT_EQ(Text(kSerial), "04112233445566");
    EXPECT_EQ(sink.hint, Msg(3));
}

// Each of the four reads, at page addresses 0, 4, 8 and 12, fills four pages. Bytes 8 to 11 of the
// first block are split two and two across the halves of page 2.
TEST_F(UltraLightTest, ReadCardFillsEveryPageAndSplitsPageTwo) {
    dlg->Click(kReadCard);
    EXPECT_EQ(drv.names(), Repeat("rf_M1_read", 4));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ArgsOf("rf_M1_read", i), (Args{0, 4 * i}));
    EXPECT_EQ(Text(kPage0), Page(0));
    EXPECT_EQ(Text(kPage1), Page(1));
    EXPECT_EQ(Text(kPage2Low), HexOf(Slice(card.Block(0), 8, 2)));
    EXPECT_EQ(Text(kPage2High), HexOf(Slice(card.Block(0), 10, 2)));
    EXPECT_EQ(Text(kPage3), Page(3));
    for (int page = 4; page < 16; ++page) EXPECT_EQ(Text(PageField(page)), Page(page)) << page;
    EXPECT_EQ(sink.hint, Msg(13));
}

// The read at address 4 fails with 0x0A while still answering 16 bytes. The panel stops after two
// reads, and the hint names read index 1. Pages 0 to 3 keep the first answer, and pages 4 to 15,
// pre-filled with "11", are emptied.
TEST_F(UltraLightTest, AFailedSecondReadNamesItAndKeepsTheFirstFourPages) {
    FillAllPages("11");
    card.readAnswers[4] = {0x0A, 16};
    dlg->Click(kReadCard);
    EXPECT_EQ(drv.names(), Repeat("rf_M1_read", 2));
    EXPECT_EQ(sink.hint, ErrorHint(0xA, "读Page: 1 页发生错误!"));
    EXPECT_EQ(sink.logNames(), QStringList({"rf_M1_read", "rf_M1_read"}));
    EXPECT_EQ(Text(kPage0), Page(0));
    EXPECT_EQ(Text(kPage3), Page(3));
    for (int page = 4; page < 16; ++page) EXPECT_EQ(Text(PageField(page)), "") << page;
}

// A status of 0 with only 12 of 16 bytes still counts as a failure. The hint pairs status 0 with
// read index 2, so pages up to 7 are shown and page 8 stays empty.
TEST_F(UltraLightTest, AShortReadIsAnError) {
    card.readAnswers[8] = {0, 12};
    dlg->Click(kReadCard);
    EXPECT_EQ(drv.names(), Repeat("rf_M1_read", 3));
    EXPECT_EQ(sink.hint, "Error: 0" + Msg(4) + "读Page: 2 页发生错误!");
    EXPECT_EQ(Text(PageField(7)), Page(7));
    EXPECT_EQ(Text(PageField(8)), "");
}

TEST_F(UltraLightTest, WritePageComposesFourBytesFromItsFields) {
    struct Case {
        int page;
        std::vector<std::pair<int, const char *>> typed;
        std::vector<unsigned char> written;
    };
    // Page 2 is built from the low half and then the high half, each padded to two bytes, so "12"
    // and "5678" give 12 00 56 78. Other short fields are padded with zeros, and a lone digit "9"
    // is written as 09.
    const Case cases[] = {
        {2, {{kPage2Low, "1234"}, {kPage2High, ""}}, {0x12, 0x34, 0, 0}},
        {2, {{kPage2Low, "12"}, {kPage2High, "5678"}}, {0x12, 0, 0x56, 0x78}},
        {3, {{kPage3, "AABBCC"}}, {0xAA, 0xBB, 0xCC, 0}},
        {4, {{PageField(4), "01020304"}}, {1, 2, 3, 4}},
        {15, {{PageField(15), ""}}, {0, 0, 0, 0}},
        {9, {{PageField(9), "9"}}, {0x09, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        drv.clearCalls();
        card.pageWrites.clear();
        for (const auto &[id, text] : c.typed) Type(id, text);
        Choose(kPageList, c.page);
        dlg->Click(kWritePage);
        EXPECT_EQ(drv.names(), Names{"rf_ul_write"}) << c.page;
        ASSERT_EQ(card.pageWrites.size(), 1u);
        EXPECT_EQ(card.pageWrites[0].first, c.page);
        EXPECT_EQ(card.pageWrites[0].second, c.written) << c.page;
        EXPECT_EQ(sink.hint, Msg(15));
    }
    EXPECT_TRUE(host.boxes.empty()) << "no question before writing pages 2 and 3";
}

// The write fails with 0x44. The hint and the single log entry both name rf_ul_write.
TEST_F(UltraLightTest, AFailedWriteIsReportedWithItsName) {
    card.pageWriteStatus = 0x44;
    dlg->Click(kWritePage);
    EXPECT_EQ(sink.hint, ErrorHint(0x44, "rf_ul_write"));
    EXPECT_EQ(sink.logNames(), QStringList{"rf_ul_write"});
}

// Halt makes one driver call. The hint is the same message that find card shows on success.
TEST_F(UltraLightTest, HaltCallsTheDriverOnce) {
    dlg->Click(kHalt);
    EXPECT_EQ(drv.names(), Names{"rf_halt"});
    EXPECT_EQ(sink.hint, Msg(3));
}

} // namespace
