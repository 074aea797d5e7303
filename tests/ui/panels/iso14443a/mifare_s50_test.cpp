// The Mifare Classic 1K panel on a scripted driver and card: start-up,
// find card and its attempts, idle request, halt, the preamble and the key
// check, Read Sector and Write Block in each window, the trailer question,
// the write-button rule, the purse and the value fields.
#include "PanelFixture.h"
#include "support/TestContext.h"
#include "ui/panels/iso14443a/T104_MifareS50Ids.h"
#include "ui/panels/iso14443a/CMifareS50Dlg.h"

#include <QApplication>
#include <algorithm>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

using namespace testing_support;

namespace {

using namespace ids::mifare_s50;
using Window = SectorWindowIds;

// The same six key bytes as kKeyBytes, written as the twelve hex digits a key field takes.
const QString kKey = QStringLiteral("A0A1A2A3A4A5");
// Compared with what the scripted card records as the key it was given.
const Args kKeyBytes{0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5};

// Fixture on the Mifare dialog; the two helpers drive one operation window the way a user would.
class S50Test : public PanelFixture<CMifareS50Dlg> {
protected:
    // Types the key, picks the sector and clicks Read. The key-type radio is left as the caller
    // set it, so tests check Key B before calling this.
    void ReadSector(const Window &w, int sector) {
        Type(w.key, kKey);
        Choose(w.sectorList, sector);
        dlg->Click(w.read);
    }
    // Like ReadSector, but also picks the block, so the write goes to absolute block 4 * sector +
    // block.
    void WriteBlock(const Window &w, int sector, int block) {
        Type(w.key, kKey);
        Choose(w.sectorList, sector);
        Choose(w.blockList, block);
        dlg->Click(w.write);
    }
};

// ---------------------------------------------------------------- start-up

TEST_F(S50Test, StartsWithItsListsRadiosAndWriteButtonsDisabled) {
    // Sixteen sectors, 0 to 15, with each item's data equal to its number.
    EXPECT_EQ(dlg->Combo(kPurseSector)->count(), 16);
    EXPECT_EQ(dlg->Combo(kPurseSector)->itemText(15), "15");
    EXPECT_EQ(dlg->SelectedData(kPurseSector), 0);
    // Only two purse blocks at start-up, with block 1 selected, because sector 0 is selected and
    // its list leaves out block 0 (see the rebuild test at the end).
    EXPECT_EQ(dlg->Combo(kPurseBlock)->count(), 2);
    EXPECT_EQ(dlg->SelectedData(kPurseBlock), 1);
    // Each of the three operation windows starts the same way: sector 0, block 0, Key A checked.
    for (const Window &w : kWindows) {
        EXPECT_EQ(dlg->Combo(w.sectorList)->count(), 16);
        EXPECT_EQ(dlg->Combo(w.sectorList)->itemData(15).toInt(), 15);
        EXPECT_EQ(dlg->Combo(w.blockList)->count(), 4);
        EXPECT_EQ(dlg->SelectedData(w.sectorList), 0);
        EXPECT_EQ(dlg->SelectedData(w.blockList), 0);
        // Write starts disabled because sector 0 block 0 is selected, the one pair for which the
        // button is off.
        EXPECT_FALSE(dlg->IsItemEnabled(w.write)) << w.write;
        EXPECT_TRUE(dlg->IsItemEnabled(w.read));
        EXPECT_TRUE(dlg->IsChecked(w.radioKeyA));
        EXPECT_FALSE(dlg->IsChecked(w.radioKeyB));
    }
    EXPECT_TRUE(dlg->IsChecked(kPurseKeyA));
    EXPECT_FALSE(dlg->IsCardSelected());
    // The scrolled content is exactly as tall as the dialog.
    EXPECT_EQ(dlg->ScrollHeight(), dlg->height());
}

// Each group box is hidden and stands in as a drawn frame with the same caption. There are four:
// one purse frame, then the three operation windows.
TEST_F(S50Test, GroupBoxesBecomeFramesWithTheirCaptions) {
    const auto &frames = dlg->GroupFrames();
    // Frame order is purse first, then the windows in kWindows order; later indexing relies on
    // this.
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].Caption(), "钱包功能");
    for (int i = 1; i < 4; ++i) EXPECT_EQ(frames[i].Caption(), "操作窗口");
    for (int id : {kPurseGroup, kWindows[0].group, kWindows[1].group, kWindows[2].group}) EXPECT_TRUE(dlg->GetDlgItem(id)->isHidden()) << id;
    EXPECT_EQ(frames[0].TextColor(), QColor(41, 101, 132));
}

// Slot is only a label printed when a case fails; ids lists every control that should show the
// caption.
struct CaptionCase {
    int slot;
    std::vector<int> ids;
    const char *chinese;
    const char *english;
};
// One caption can be shared by the purse area and all three windows, so each case checks every id
// it lists.
const CaptionCase kCaptionCases[] = {
    {0, {kPurseGroup}, "钱包功能", "Purse Function"},
    {2, {kRequest}, "寻卡.ALL", "Request"},
    {3, {kPurseSectorLabel, kWindows[0].sectorLabel, kWindows[1].sectorLabel, kWindows[2].sectorLabel}, "扇区号", "Sector"},
    {4, {kPurseBlockLabel, kWindows[0].blockLabel, kWindows[1].blockLabel, kWindows[2].blockLabel}, "块号", "Block"},
    {5, {kPurseKeyA, kWindows[0].radioKeyA, kWindows[1].radioKeyA, kWindows[2].radioKeyA}, "A 密钥", "KeyA"},
    {6, {kPurseKeyB, kWindows[0].radioKeyB, kWindows[1].radioKeyB, kWindows[2].radioKeyB}, "B 密钥", "KeyB"},
    {7, {kPurseKeyLabel, kWindows[0].keyLabel, kWindows[1].keyLabel, kWindows[2].keyLabel}, "密钥", "Key"},
    {8, {kValueDecLabel}, "金额(十进制)", "Value(Dec)"},
    {9, {kInitialize}, "初始化", "Initialize"},
    {10, {kIncrement}, "充值", "Increment"},
    {11, {kDecrement}, "扣款", "Decrement"},
    {12, {kBalance}, "读余额", "Balance"},
    {13, {kWindows[0].read, kWindows[1].read, kWindows[2].read}, "读卡", "Read Sector"},
    {14, {kWindows[0].write, kWindows[1].write, kWindows[2].write}, "写卡", "Write Block"},
    {15, {kValueHexLabel}, "金额(十六进制)", "Value(Hex)"},
    {16, {kRequestIdle}, "寻卡.IDL", "ReqIDL"},
    {17, {kHalt}, "休眠", "Halt"},
};

// A plain TEST, not the fixture, because the language has to be set before the dialog is created;
// captions are checked once, at Create.
TEST(S50CaptionTest, EveryControlTakesItsCaptionInBothLanguages) {
    for (int lang : {0, 1}) {
        // Language 0 gives the Chinese texts and 1 the English ones, as the two columns of
        // kCaptionCases show.
        testing_support::TestContext().SetLanguage(lang);
        CMifareS50Dlg dlg;
        ASSERT_TRUE(dlg.Create(testing_support::TestContext()));
        for (const CaptionCase &c : kCaptionCases)
            for (int id : c.ids)
                EXPECT_EQ(dlg.GetDlgItemText(id), QString::fromUtf8(lang ? c.english : c.chinese))
                    << "slot " << c.slot << " id " << id << " language " << lang;
        EXPECT_EQ(dlg.GroupFrames()[1].Caption(), lang ? "Operation Window" : "操作窗口");
    }
    // Set back to language 0 so later tests, which expect Chinese message texts, are not affected
    // by the last loop pass.
    testing_support::TestContext().SetLanguage(0);
}

// ---------------------------------------------------------------- find card

TEST_F(S50Test, RequestFindsTheCardWithItsWaitsAndReportsSuccess) {
    // Find card runs antenna off, reader type, antenna on, request, anticollision and select, with
    // the serial read back from anticoll.
    dlg->Click(kRequest);
    EXPECT_EQ(drv.names(), kFindCardCalls);
    EXPECT_EQ(ArgsOf("rf_antenna_sta", 0), (Args{0, 0}));
    // Reader type 0x41 is ISO 14443 type A.
    EXPECT_EQ(ArgsOf("rf_init_type"), (Args{0, 0x41}));
    EXPECT_EQ(ArgsOf("rf_antenna_sta", 1), (Args{0, 1}));
    // 0x52 asks every card in the field to answer, halted ones included; the idle request below
    // uses 0x26 instead.
    EXPECT_EQ(ArgsOf("rf_request"), (Args{0, 0x52}));
    EXPECT_EQ(ArgsOf("rf_anticoll"), (Args{0, 4}));
    EXPECT_EQ(ArgsOf("rf_select"), (Args{0, 4}));
    // Waits of 20, 20 and 50 ms follow antenna off, reader type and antenna on, so the field can
    // settle before the request.
    EXPECT_EQ(host.sleeps, (std::vector<unsigned>{20, 20, 50}));
    EXPECT_EQ(Text(kSerial), "DEADBEEF");
    EXPECT_TRUE(dlg->IsCardSelected());
    EXPECT_EQ(sink.hint, Msg(3)) << "the Request button reports M3 after find card's M6";
    EXPECT_EQ(sink.logNames(), QStringList({"rf_antenna_sta", "rf_init_type", "rf_antenna_sta",
                                            "rf_request", "rf_anticoll", "rf_select"}));
    EXPECT_TRUE(host.beeps.empty());
}

// Find card makes a second attempt only after the first one fails. Each failure beeps once, hence
// two beeps for two attempts.
TEST_F(S50Test, RequestWithNoCardMakesTwoAttemptsAndEmptiesTheSerial) {
    Type(kSerial, "01020304");
    drv.setStatus("rf_request", 0x14);
    dlg->Click(kRequest);
    const Names attempt{"rf_antenna_sta", "rf_init_type", "rf_antenna_sta", "rf_request"};
    // With the request failing, each attempt stops after four calls and never reaches anticoll or
    // select.
    EXPECT_EQ(drv.names(), Concat({attempt, attempt}));
    // Each attempt has its own three waits, because all three come before the failing request.
    EXPECT_EQ(host.sleeps, (std::vector<unsigned>{20, 20, 50, 20, 20, 50}));
    EXPECT_EQ(Text(kSerial), "");
    EXPECT_FALSE(dlg->IsCardSelected());
    EXPECT_EQ(sink.hint, ErrorHint(0x14, "rf_request"));
    EXPECT_EQ(host.beeps.size(), 2u);
}

// An attempt stops at its first failing step; the waits follow successful steps only.
struct FailingStep {
    // callsPerAttempt is the 1-based position of the failing step in kFindCardCalls.
    const char *name;
    int callsPerAttempt;
    std::vector<unsigned> sleepsPerAttempt;
};

// Parameterised over which find-card step fails, always with status 0x0B.
class S50FindStepTest : public S50Test, public ::testing::WithParamInterface<FailingStep> {};

// Worked case for rf_init_type: two calls per attempt (antenna off, then the failing type), and
// one 20 ms wait after the antenna-off call.
TEST_P(S50FindStepTest, AnAttemptStopsAtItsFirstFailingStep) {
    const FailingStep &c = GetParam();
    // anticoll gets a custom handler that returns 0x0B without filling the serial or length; the
    // other steps only need a status.
    if (std::string(c.name) == "rf_anticoll")
        drv.on<&CReaderDriver::rf_anticoll>([](int, unsigned char, unsigned char *, unsigned char *) { return 0x0B; });
    else
        drv.setStatus(c.name, 0x0B);
    dlg->Click(kRequest);
    // Each attempt is the prefix of the full sequence up to and including the failing call.
    const Names attempt(kFindCardCalls.begin(), kFindCardCalls.begin() + c.callsPerAttempt);
    EXPECT_EQ(drv.names(), Concat({attempt, attempt}));
    // The expected waits are the per-attempt list twice, once for each attempt.
    std::vector<unsigned> sleeps = c.sleepsPerAttempt;
    sleeps.insert(sleeps.end(), c.sleepsPerAttempt.begin(), c.sleepsPerAttempt.end());
    EXPECT_EQ(host.sleeps, sleeps);
    EXPECT_EQ(sink.hint, ErrorHint(0x0B, QString::fromUtf8(c.name)));
    EXPECT_EQ(sink.log.size(), 2u * c.callsPerAttempt) << "every call is logged, the failing one too";
    EXPECT_FALSE(dlg->IsCardSelected());
}

// rf_request is not in this list; it has its own test above.
INSTANTIATE_TEST_SUITE_P(Steps, S50FindStepTest,
                         ::testing::Values(FailingStep{"rf_antenna_sta", 1, {}},
                                           FailingStep{"rf_init_type", 2, {20}},
                                           FailingStep{"rf_anticoll", 5, {20, 20, 50}},
                                           FailingStep{"rf_select", 6, {20, 20, 50}}));

// A serial whose length is not 4 is treated as a failure even though anticoll returned 0. The
// attempt ends before select, so each attempt is five calls.
TEST_F(S50Test, ASerialOfAnotherLengthFailsTheAttemptAsAnError) {
    card.serialLength = 7;
    dlg->Click(kRequest);
    EXPECT_EQ(drv.names(), Concat({Names(kFindCardCalls.begin(), kFindCardCalls.end() - 1),
                                   Names(kFindCardCalls.begin(), kFindCardCalls.end() - 1)}));
    EXPECT_FALSE(dlg->IsCardSelected());
    EXPECT_EQ(Text(kSerial), "");
    // The driver said 0 but the answer is unusable: shown as an error, not as success.
    EXPECT_EQ(sink.hint, "Error: 0" + Msg(4) + "rf_anticoll");
    EXPECT_EQ(host.beeps.size(), 2u);
}

// With the port closed, each button is refused up front with one beep, no log entry and no box.
// The serial field keeps what was typed.
TEST_F(S50Test, WithThePortClosedEveryReaderOperationIsRefusedAndChangesNothing) {
    testing_support::SetPortOpen(false);
    Type(kSerial, "01020304");
    // Read and Initialize are included too: with no card selected they go through find card first,
    // and that is where the port is checked.
    for (int button : {kRequest, kRequestIdle, kHalt, kWindows[0].read, kInitialize, kBalance}) {
        host.clear();
        sink.hint.clear();
        dlg->Click(button);
        EXPECT_EQ(sink.hint, "Error: 端口未打开") << button;
        EXPECT_EQ(host.beeps.size(), 1u) << button;
        EXPECT_TRUE(sink.log.empty()) << button;
    }
    // Checked once after the loop: no button reached the driver.
    EXPECT_TRUE(drv.calls.empty());
    EXPECT_EQ(Text(kSerial), "01020304");
    EXPECT_TRUE(host.boxes.empty());
}

// Only find card, idle request and halt test the port: a selected card is used at once.
TEST_F(S50Test, WithTheCardSelectedAnOperationCallsTheDriverWithoutAPortCheck) {
    // The port is closed after the card was selected, so only the selection is in play.
    SelectCard();
    testing_support::SetPortOpen(false);
    ReadSector(kWindows[0], 1);
    // The read goes straight to authentication and the four block reads, with no port check and no
    // find card.
    EXPECT_EQ(drv.names(), Concat({{"rf_M1_authentication2"}, Repeat("rf_M1_read", 4)}));
    EXPECT_EQ(sink.hint, Msg(13));
}

// The idle request uses 0x26, which wakes only cards that are not halted. It has no waits and no
// antenna or type calls, and it fills the serial without marking the card selected.
TEST_F(S50Test, IdleRequestSelectsWithoutResettingTheFieldAndLeavesTheFlag) {
    dlg->Click(kRequestIdle);
    EXPECT_EQ(drv.names(), (Names{"rf_request", "rf_anticoll", "rf_select"}));
    EXPECT_EQ(ArgsOf("rf_request"), (Args{0, 0x26}));
    EXPECT_TRUE(host.sleeps.empty());
    EXPECT_EQ(Text(kSerial), "DEADBEEF");
    EXPECT_EQ(sink.hint, Msg(3));
    EXPECT_FALSE(dlg->IsCardSelected());
}

// A failure at select keeps whatever serial was shown and leaves an earlier selection alone.
TEST_F(S50Test, AFailedIdleRequestLeavesSerialAndFlag) {
    SelectCard();
    Type(kSerial, "01020304");
    drv.setStatus("rf_select", 0x2);
    dlg->Click(kRequestIdle);
    EXPECT_EQ(drv.names(), (Names{"rf_request", "rf_anticoll", "rf_select"}));
    EXPECT_EQ(Text(kSerial), "01020304");
    EXPECT_TRUE(dlg->IsCardSelected());
    EXPECT_EQ(sink.hint, ErrorHint(2, "rf_select"));
}

// Halt is sent for reader 0 and does not clear the selection, whether it succeeds or fails.
TEST_F(S50Test, HaltReportsAndKeepsTheSelection) {
    SelectCard();
    dlg->Click(kHalt);
    EXPECT_EQ(drv.names(), Names{"rf_halt"});
    EXPECT_EQ(ArgsOf("rf_halt"), Args{0});
    EXPECT_EQ(sink.hint, Msg(3));
    EXPECT_TRUE(dlg->IsCardSelected());
    drv.setStatus("rf_halt", 0x31);
    dlg->Click(kHalt);
    EXPECT_EQ(sink.hint, ErrorHint(0x31, "rf_halt"));
    EXPECT_TRUE(dlg->IsCardSelected());
}

// ---------------------------------------------------------------- preamble

TEST_F(S50Test, AKeyOfElevenDigitsIsRefusedTwelveAreAccepted) {
    // Eleven hex digits are not six bytes. The preamble refuses them before any driver call, and
    // the selection is kept.
    SelectCard();
    Type(kWindows[0].key, "A0A1A2A3A4A");
    dlg->Click(kWindows[0].read);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "请在密钥区输入6个字节的密钥");
    EXPECT_EQ(host.boxes[0].caption, "Error");
    // The mask 0xF0 keeps only the icon bits of the box style.
    EXPECT_EQ(host.boxes[0].style & 0xF0, unsigned(platform::MB_ICONERROR));
    EXPECT_TRUE(drv.calls.empty());
    EXPECT_TRUE(dlg->IsCardSelected()) << "a refused input leaves the selection";

    // With twelve digits no new box appears and the first call is the authentication.
    Type(kWindows[0].key, "A0A1A2A3A4A5");
    dlg->Click(kWindows[0].read);
    EXPECT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(drv.names().front(), "rf_M1_authentication2");
}

// An operation's own preamble makes a single find-card attempt, unlike the Request button's two. A
// failure ends the operation with the find-card error.
TEST_F(S50Test, AnOperationWithoutASelectedCardFindsItOnceFirst) {
    drv.setStatus("rf_request", 0x14);
    ReadSector(kWindows[0], 2);
    EXPECT_EQ(drv.names(), Names(kFindCardCalls.begin(), kFindCardCalls.begin() + 4)) << "one attempt only";
    EXPECT_EQ(sink.hint, ErrorHint(0x14, "rf_request"));
}

// The key-type radio picks the command: 0x61 for Key B (0x60 for Key A). Sector 7 authenticates at
// block 4 * 7 = 28.
TEST_F(S50Test, KeyTypeAndSectorOfTheAuthenticationComeFromTheWindow) {
    SelectCard();
    for (const Window &w : kWindows) {
        dlg->CheckDlgButton(w.radioKeyB, true);
        drv.clearCalls();
        ReadSector(w, 7);
        EXPECT_EQ(ArgsOf("rf_M1_authentication2"), (Args{0, 0x61, 28})) << w.read;
        EXPECT_EQ(card.keys.back(), std::vector<unsigned char>(kKeyBytes.begin(), kKeyBytes.end()));
    }
}

// A failed authentication clears the selection. The next read therefore runs the full find card
// again before authenticating.
TEST_F(S50Test, AFailedAuthenticationClearsTheSelectionSoTheNextOperationFindsTheCard) {
    SelectCard();
    card.authStatus = 0x04;
    ReadSector(kWindows[1], 3);
    EXPECT_EQ(drv.names(), Names{"rf_M1_authentication2"});
    EXPECT_EQ(sink.hint, ErrorHint(4, "rf_M1_authentication2"));
    EXPECT_FALSE(dlg->IsCardSelected());
    card.authStatus = 0;
    drv.clearCalls();
    ReadSector(kWindows[1], 3);
    EXPECT_EQ(drv.names(), Concat({kFindCardCalls, {"rf_M1_authentication2"}, Repeat("rf_M1_read", 4)}));
}

// A key is stored under its sector and kind only after the card accepts it.
TEST_F(S50Test, TheKeyOfASucceededAuthenticationIsRememberedForItsSectorAndKind) {
    SelectCard();
    const cardfiles::Key key{0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5};
    dlg->CheckDlgButton(kWindows[0].radioKeyB, true);
    ReadSector(kWindows[0], 5);
    // Sector 5 with Key B is known, and the Key A slot of the same sector stays empty.
    EXPECT_EQ(dlg->KnownKeys().key(5, true), key);
    EXPECT_FALSE(dlg->KnownKeys().key(5, false).has_value());
    // A refused key is not remembered.
    card.authStatus = 0x04;
    dlg->CheckDlgButton(kWindows[0].radioKeyA, true);
    ReadSector(kWindows[0], 6);
    EXPECT_FALSE(dlg->KnownKeys().key(6, false).has_value());
}

// ---------------------------------------------------------------- read sector

TEST_F(S50Test, ReadSectorShowsEachWindowsBlocksAndSplitsTheTrailer) {
    // Sector 5 covers blocks 20 to 23. Blocks 20 to 22 go to the three data rows, and the trailer,
    // block 23, is split into three fields.
    SelectCard();
    for (const Window &w : kWindows) {
        drv.clearCalls();
        ReadSector(w, 5);
        EXPECT_EQ(drv.names(), Concat({{"rf_M1_authentication2"}, Repeat("rf_M1_read", 4)}));
        EXPECT_EQ(ArgsOf("rf_M1_authentication2"), (Args{0, 0x60, 20}));
        // Reads go in block order, one call per block, for reader 0.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(ArgsOf("rf_M1_read", i), (Args{0, 20 + i}));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Text(w.dataRows[i]), HexOf(card.Block(20 + i))) << w.read << " row " << i;
        const auto trailer = card.Block(23);
        // Trailer bytes 0 to 5 are Key A, bytes 6 to 9 the access bits and bytes 10 to 15 Key B.
        EXPECT_EQ(Text(w.trailerKeyA), HexOf(Slice(trailer, 0, 6)));
        EXPECT_EQ(Text(w.trailerAccessBits), HexOf(Slice(trailer, 6, 4)));
        EXPECT_EQ(Text(w.trailerKeyB), HexOf(Slice(trailer, 10, 6)));
        EXPECT_EQ(sink.hint, Msg(13));
        // Five log entries: the authentication and four reads.
        EXPECT_EQ(sink.log.size(), 5u);
    }
}

// Reading stops at the first failing block. Rows already read stay filled, and every field is
// emptied before the first read, so later rows end up empty.
TEST_F(S50Test, AReadFailureOnBlockTwoLeavesRowsZeroAndOneAndClearsTheSelection) {
    SelectCard();
    const Window &w = kWindows[2];
    for (int id : {w.dataRows[2], w.trailerKeyA}) Type(id, "FF");
    // The key is the absolute block, 4 * 9 + 2 = 38: status 0x0C with a full 16-byte length.
    card.readAnswers[4 * 9 + 2] = {0x0C, 16};
    ReadSector(w, 9);
    // Only three reads happen: blocks 36 and 37 succeed and 38 fails.
    EXPECT_EQ(drv.names(), Concat({{"rf_M1_authentication2"}, Repeat("rf_M1_read", 3)}));
    EXPECT_EQ(Text(w.dataRows[0]), HexOf(card.Block(36)));
    EXPECT_EQ(Text(w.dataRows[1]), HexOf(card.Block(37)));
    EXPECT_EQ(Text(w.dataRows[2]), "");
    EXPECT_EQ(Text(w.trailerKeyA), "") << "the fields are emptied before reading";
    EXPECT_EQ(sink.hint, ErrorHint(0x0C, "rf_M1_read"));
    EXPECT_FALSE(dlg->IsCardSelected());

    drv.clearCalls();
    card.readAnswers.clear();
    ReadSector(w, 9);
    EXPECT_EQ(drv.names(), Concat({kFindCardCalls, {"rf_M1_authentication2"}, Repeat("rf_M1_read", 4)}));
}

// Block 1 answers with status 0 but only 4 bytes. That is reported as an error with status 0 and
// ends the read after two calls.
TEST_F(S50Test, AShortBlockEndsTheReadAsAnError) {
    SelectCard();
    card.readAnswers[1] = {0, 4};
    ReadSector(kWindows[0], 0);
    EXPECT_EQ(drv.names(), Concat({{"rf_M1_authentication2"}, Repeat("rf_M1_read", 2)}));
    EXPECT_EQ(sink.hint, "Error: 0" + Msg(4) + "rf_M1_read");
    EXPECT_EQ(Text(kWindows[0].dataRows[0]), HexOf(card.Block(0)));
    EXPECT_EQ(Text(kWindows[0].dataRows[1]), "");
    EXPECT_FALSE(dlg->IsCardSelected());
}

// ---------------------------------------------------------------- write block

TEST_F(S50Test, WriteBlockSendsTheRowZeroPaddedAfterAuthenticatingTheSector) {
    // For each window and each data block 0 to 2 of sector 6, the row text is sent as a block of
    // 16 bytes.
    SelectCard();
    for (const Window &w : kWindows) {
        for (int block = 0; block < 3; ++block) {
            drv.clearCalls();
            Type(w.dataRows[block], "0102030405");
            WriteBlock(w, 6, block);
            EXPECT_EQ(drv.names(), (Names{"rf_M1_authentication2", "rf_M1_write"})) << w.write;
            EXPECT_EQ(ArgsOf("rf_M1_authentication2"), (Args{0, 0x60, 24}));
            EXPECT_EQ(ArgsOf("rf_M1_write"), (Args{0, 24 + block}));
            // "0102030405" gives five bytes, and the remaining eleven of the 16 are zero.
            EXPECT_EQ(card.Block(24 + block),
                      (std::vector<unsigned char>{1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
            EXPECT_EQ(sink.hint, Msg(15));
            EXPECT_EQ(sink.logNames(), QStringList({"rf_M1_authentication2", "rf_M1_write"}));
        }
    }
    EXPECT_TRUE(host.boxes.empty()) << "blocks 0..2 never ask the trailer question";
}

// Block 3 is the trailer. The warning box comes after the preamble's find card, so Cancel leaves
// those calls and the new selection in place but sends no authentication or write.
TEST_F(S50Test, WritingTheTrailerAsksFirstAndCancelMakesNoCall) {
    const Window &w = kWindows[0];
    Type(w.trailerAccessBits, "FF078069"); // the transport access bits: consistent
    host.answers = {platform::IDCANCEL};
    // The access bits must pass the consistency check before the question is asked; the other two
    // trailer fields are left as the fixture made them.
    WriteBlock(w, 0, 3);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "你确实需要写入第3块号的数据吗?此操作有可能造成卡的不可用!");
    EXPECT_EQ(host.boxes[0].caption, "Warning");
    EXPECT_EQ(host.boxes[0].style, unsigned(platform::MB_OKCANCEL | platform::MB_ICONWARNING));
    EXPECT_EQ(drv.names(), kFindCardCalls) << "only the find card of the preamble";
    EXPECT_EQ(sink.log.size(), kFindCardCalls.size());
    EXPECT_TRUE(dlg->IsCardSelected());
}

// Sector 0, 11 and 15 write at blocks 3, 47 and 63 after authenticating at blocks 0, 44 and 60.
// Key A, the access bits and six zero bytes for the empty Key B make up the 16 bytes.
TEST_F(S50Test, TheTrailerIsComposedFromItsThreeFieldsWithAnEmptyKeyBAsZeros) {
    SelectCard();
    const Window &w = kWindows[1];
    Type(w.trailerKeyA, "FFFFFFFFFFFF");
    Type(w.trailerAccessBits, "FF078069");
    Type(w.trailerKeyB, "");
    for (int sector : {0, 11, 15}) {
        drv.clearCalls();
        host.clear();
        WriteBlock(w, sector, 3);
        EXPECT_EQ(host.boxes.size(), 1u) << "asked every time, for every sector";
        // Host answers are not scripted here, and each write still reaches the card.
        EXPECT_EQ(ArgsOf("rf_M1_authentication2"), (Args{0, 0x60, 4 * sector}));
        EXPECT_EQ(ArgsOf("rf_M1_write"), (Args{0, 4 * sector + 3}));
        EXPECT_EQ(card.Block(4 * sector + 3), (std::vector<unsigned char>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                                         0x07, 0x80, 0x69, 0, 0, 0, 0, 0, 0}));
    }
}

// Bytes 6 to 8 hold the access bits and their inverted copies (byte 6: ~C2
// ~C1, byte 7: C1 ~C3, byte 8: C3 C2); the card locks a sector whose copies
// disagree for good, so such a trailer is refused before any call.
struct AccessCase {
    // Hex text typed into the access-bits field.
    const char *access;
    bool consistent;
};
const AccessCase kAccessCases[] = {
    {"FF078069", true},  // transport configuration
    {"7F078800", true},  // data blocks read/write with both keys, trailer by key B
    {"787788", true},    // byte 9 left out: typed bytes are enough
    {"FF078169", false}, // C2 of the trailer set without its inverted copy
    {"FF0F8069", false}, // ~C3 wrong
    {"0F078069", false}, // ~C2 wrong
    {"", false},         // an empty field composes as zeros
    {"FF07", false},     // byte 8 missing composes as zero
};

// Each case runs in both languages. A consistent trailer reaches the usual question, which is
// cancelled; an inconsistent one gets an error box instead.
TEST_F(S50Test, ATrailerWithInconsistentAccessBitsIsRefusedAndNothingIsSent) {
    const Window &w = kWindows[2];
    for (int lang : {0, 1}) {
        testing_support::TestContext().SetLanguage(lang);
        for (const AccessCase &c : kAccessCases) {
            drv.clearCalls();
            host.clear();
            Type(w.trailerKeyA, "FFFFFFFFFFFF");
            Type(w.trailerAccessBits, c.access);
            host.answers = {platform::IDCANCEL};
            WriteBlock(w, 5, 3);
            // Either way exactly one box appears: the question or the refusal.
            ASSERT_EQ(host.boxes.size(), 1u) << c.access;
            if (c.consistent) {
                EXPECT_EQ(host.boxes[0].text, Msg(14)) << c.access << ": the usual question";
                const Names names = drv.names();
                EXPECT_EQ(std::count(names.begin(), names.end(), "rf_M1_write"), 0) << c.access << ": cancelled";
                continue;
            }
            // The refusal comes before the preamble. No card is selected, yet not even find card
            // is called.
            EXPECT_EQ(host.boxes[0].text, QString::fromUtf8(MessageText(lang, 69))) << c.access;
            EXPECT_EQ(host.boxes[0].caption, "Error");
            EXPECT_EQ(host.boxes[0].style, unsigned(platform::MB_OK | platform::MB_ICONERROR));
            EXPECT_TRUE(drv.calls.empty()) << c.access << ": not even the find card";
        }
    }
    testing_support::TestContext().SetLanguage(0);
}

// The refusal text in each language contains the words 永久 and inverted.
TEST_F(S50Test, TheRefusalSaysWhyInBothLanguages) {
    EXPECT_NE(QString::fromUtf8(MessageText(0, 69)).indexOf("永久"), -1);
    EXPECT_NE(QString::fromUtf8(MessageText(1, 69)).indexOf("inverted"), -1);
}

// A failed write is reported under rf_M1_write and clears the selection. Only the authentication
// reaches the log.
TEST_F(S50Test, AFailedWriteIsReportedClearsTheSelectionAndIsNotLogged) {
    SelectCard();
    card.writeStatus = 0x22;
    WriteBlock(kWindows[0], 1, 1);
    EXPECT_EQ(drv.names(), (Names{"rf_M1_authentication2", "rf_M1_write"}));
    EXPECT_EQ(sink.hint, ErrorHint(0x22, "rf_M1_write"));
    EXPECT_EQ(sink.logNames(), QStringList{"rf_M1_authentication2"});
    EXPECT_FALSE(dlg->IsCardSelected());
}

// In every window Write is on for any sector and block pair except sector 0 block 0, and it turns
// off again as soon as that pair is selected.
TEST_F(S50Test, WriteButtonIsEnabledExactlyOffSectorZeroBlockZero) {
    for (const Window &w : kWindows) {
        Choose(w.sectorList, 4);
        EXPECT_TRUE(dlg->IsItemEnabled(w.write));
        Choose(w.blockList, 2);
        EXPECT_TRUE(dlg->IsItemEnabled(w.write));
        Choose(w.sectorList, 0);
        EXPECT_TRUE(dlg->IsItemEnabled(w.write));
        Choose(w.blockList, 0);
        // The last pass leaves each window on sector 0 block 0, so all three buttons are off
        // before the check below.
        EXPECT_FALSE(dlg->IsItemEnabled(w.write));
    }
    // Each window's lists drive only its own button.
    Choose(kWindows[0].sectorList, 1);
    EXPECT_TRUE(dlg->IsItemEnabled(kWindows[0].write));
    EXPECT_FALSE(dlg->IsItemEnabled(kWindows[1].write));
    EXPECT_FALSE(dlg->IsItemEnabled(kWindows[2].write));
}

// ---------------------------------------------------------------- purse

struct PurseCase {
    // Button to click, the driver function it should call, and the number passed to Msg for its
    // success hint.
    int button;
    const char *function;
    int message;
};

// The purse uses its own key, radio, sector and block. Sector 3 block 2 authenticates at block 12
// with Key B (0x61) and calls at block 4 * 3 + 2 = 14.
TEST_F(S50Test, PurseOperationsAuthenticateTheSectorAndCallWithTheDecimalValue) {
    SelectCard();
    for (PurseCase c : {PurseCase{kInitialize, "rf_M1_initval", 9}, {kIncrement, "rf_M1_increment", 10},
                        {kDecrement, "rf_M1_decrement", 11}}) {
        drv.clearCalls();
        Type(kPurseKey, kKey);
        dlg->CheckDlgButton(kPurseKeyB, true);
        Choose(kPurseSector, 3);
        Choose(kPurseBlock, 2);
        Type(kValueDec, "-250");
        dlg->Click(c.button);
        EXPECT_EQ(drv.names(), (Names{"rf_M1_authentication2", c.function}));
        EXPECT_EQ(ArgsOf("rf_M1_authentication2"), (Args{0, 0x61, 12}));
        // The decimal text is passed as a signed value, so -250 arrives as -250.
        EXPECT_EQ(ArgsOf(c.function), (Args{0, 14, -250}));
        EXPECT_EQ(sink.hint, Msg(c.message));
        EXPECT_EQ(Text(kValueDec), "-250") << "the value fields are not refreshed";
    }
}

// The failure is named after the purse call, not after the authentication that came before it.
TEST_F(S50Test, APurseCallFailureIsReportedWithItsOwnNameAndClearsTheSelection) {
    SelectCard();
    Type(kPurseKey, kKey);
    Type(kValueDec, "5");
    drv.setStatus("rf_M1_decrement", 0x09);
    dlg->Click(kDecrement);
    EXPECT_EQ(sink.hint, ErrorHint(9, "rf_M1_decrement"));
    EXPECT_FALSE(dlg->IsCardSelected());
}

// Authentication happens first; the value check comes after it. Each of these texts gives the
// all-ones 32-bit value, as the empty-field case in TheValueFieldsFollowEachOther shows with
// FFFFFFFF, and each is refused with a warning while the card stays selected.
TEST_F(S50Test, AMissingPurseValueIsRefusedAfterTheAuthentication) {
    SelectCard();
    Type(kPurseKey, kKey);
    for (const char *text : {"", "-1", "4294967295"}) {
        drv.clearCalls();
        host.clear();
        Type(kValueDec, QString::fromUtf8(text));
        dlg->Click(kInitialize);
        EXPECT_EQ(drv.names(), Names{"rf_M1_authentication2"}) << text;
        ASSERT_EQ(host.boxes.size(), 1u) << text;
        EXPECT_EQ(host.boxes[0].text, "请在数据区输入数据");
        EXPECT_EQ(host.boxes[0].caption, "Warning");
        EXPECT_EQ(host.boxes[0].style & 0xF0, unsigned(platform::MB_ICONWARNING));
        EXPECT_TRUE(dlg->IsCardSelected());
    }
}

// Sector 15 block 1 authenticates at block 60 and reads the value at 61.
TEST_F(S50Test, BalanceShowsTheValueInBothFields) {
    SelectCard();
    Type(kPurseKey, kKey);
    Choose(kPurseSector, 15);
    Choose(kPurseBlock, 1);
    card.purseValue = -5;
    dlg->Click(kBalance);
    EXPECT_EQ(drv.names(), (Names{"rf_M1_authentication2", "rf_M1_readval"}));
    EXPECT_EQ(ArgsOf("rf_M1_authentication2"), (Args{0, 0x60, 60}));
    EXPECT_EQ(ArgsOf("rf_M1_readval"), (Args{0, 61}));
    EXPECT_EQ(Text(kValueDec), "-5");
    // -5 is 0xFFFFFFFB. The hex field shows its bytes lowest first: FB FF FF FF.
    EXPECT_EQ(Text(kValueHex), "FBFFFFFF");
    EXPECT_EQ(sink.hint, Msg(12));
    EXPECT_EQ(sink.logNames(), QStringList({"rf_M1_authentication2", "rf_M1_readval"}));
}

// The value fields are cleared before rf_M1_readval, so a failing read leaves them as "0" and ""
// rather than the old 77. The error also clears the selection.
TEST_F(S50Test, BalanceEmptiesTheValueFieldsBeforeItTalksToTheCard) {
    SelectCard();
    Type(kPurseKey, kKey);
    Type(kValueDec, "77");
    card.purseStatus = 0x08;
    dlg->Click(kBalance);
    EXPECT_EQ(Text(kValueDec), "0");
    EXPECT_EQ(Text(kValueHex), "");
    EXPECT_EQ(sink.hint, ErrorHint(8, "rf_M1_readval"));
    EXPECT_EQ(sink.logNames(), QStringList({"rf_M1_authentication2", "rf_M1_readval"}));
    EXPECT_FALSE(dlg->IsCardSelected());
}

// Sector 0's list is {1, 2} and every other sector's is {0, 1, 2}. A change keeps the chosen block
// when the new list has it.
TEST_F(S50Test, PurseSectorChangeRebuildsTheBlockListKeepingTheBlock) {
    struct Step {
        int sector;
        int expectedBlock;
        std::vector<int> items;
    };
    Choose(kPurseBlock, 2);
    // Block 2 exists in every list, so it survives each change of sector.
    for (Step s : {Step{5, 2, {0, 1, 2}}, {0, 2, {1, 2}}, {9, 2, {0, 1, 2}}}) {
        Choose(kPurseSector, s.sector);
        EXPECT_EQ(dlg->SelectedData(kPurseBlock), s.expectedBlock) << s.sector;
        std::vector<int> items;
        for (int i = 0; i < dlg->Combo(kPurseBlock)->count(); ++i) items.push_back(dlg->Combo(kPurseBlock)->itemData(i).toInt());
        EXPECT_EQ(items, s.items);
    }
    Choose(kPurseBlock, 0);
    Choose(kPurseSector, 0);
    // Block 0 is not in sector 0's list, so the selection falls to block 1. That block stays
    // selected when moving on to sector 4.
    EXPECT_EQ(dlg->SelectedData(kPurseBlock), 1) << "sector 0 has no purse block 0";
    Choose(kPurseSector, 4);
    EXPECT_EQ(dlg->SelectedData(kPurseBlock), 1);
}

// Typing into one value field rewrites the other. The decimal text is shown as four bytes, lowest
// first, and hex text is read back the same way.
TEST_F(S50Test, TheValueFieldsFollowEachOther) {
    struct Case {
        int typedInto;
        const char *text;
        const char *decimal;
        const char *hex;
    };
    const Case cases[] = {
        {kValueDec, "-5", "-5", "FBFFFFFF"},
        {kValueDec, "255", "255", "FF000000"},
        {kValueDec, "", "", "FFFFFFFF"},
        {kValueDec, "  +12abc", "  +12abc", "0C000000"},
        {kValueDec, "4294967296", "4294967296", "00000000"},
        {kValueHex, "64", "100", "64"},
        {kValueHex, "6", "6", "6"},
        {kValueHex, "", "0", ""},
        {kValueHex, "FFFFFFFF", "-1", "FFFFFFFF"},
    };
    for (const Case &c : cases) {
        Type(c.typedInto, QString::fromUtf8(c.text));
        EXPECT_EQ(Text(kValueDec), c.decimal) << c.typedInto << " " << c.text;
        EXPECT_EQ(Text(kValueHex), c.hex) << c.typedInto << " " << c.text;
    }
}

// Keys are sent as events, not set as text, so the field's input filter runs. "-5" is kept, and x
// and Z are dropped.
TEST_F(S50Test, LettersTypedIntoTheDecimalFieldAreDropped) {
    QWidget *field = dlg->GetDlgItem(kValueDec);
    for (QChar ch : QStringLiteral("-5xZ")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &press);
    }
    EXPECT_EQ(Text(kValueDec), "-5");
    EXPECT_EQ(Text(kValueHex), "FBFFFFFF");
}

} // namespace
