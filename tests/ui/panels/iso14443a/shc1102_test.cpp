// The SHC1102 panel on a scripted driver: activation, reading the free
// blocks and the protected ones behind the password, writing one block with
// its questions, captions and start-up.
#include "support/PanelCaptions.h"
#include "support/TestContext.h"
#include "PanelFixture.h"
#include "ui/panels/iso14443a/T154_Shc1102Ids.h"
#include "ui/panels/iso14443a/CShc1102Dlg.h"

#include <QComboBox>
#include <QGroupBox>

#include <array>

using namespace testing_support;

namespace {

using namespace ids::shc1102;

// The call sequence of one activation: the antenna set with argument 0 and then 1, around the
// protocol choice, followed by the request. Every button that reaches the card starts with it, so
// later expectations concatenate onto it.
const Names kActivation{"rf_antenna_sta", "rf_init_type", "rf_antenna_sta", "rf_request"};

// The fixture scripts the driver over a local block memory. Authentication and writes are only
// recorded, so tests check what was sent. Memory never changes on a write, so a read after a write
// still shows the fill pattern.
class Shc1102Test : public PanelFixture<CShc1102Dlg> {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        // Byte i of block b holds 0x10 * b + i, so every block reads differently. For example,
        // block 3 starts 30 31 and block 12 starts C0 C1, which lets a test tell which block
        // landed in which field.
        for (int b = 0; b < kBlocks; ++b)
            for (int i = 0; i < kBlockSize; ++i) memory[b][i] = static_cast<unsigned char>(0x10 * b + i);
        // The panel shows this answer as "4400", with the low byte first, as the request test
        // expects.
        drv.on<&CReaderDriver::rf_request>([](int, unsigned char, uint16_t *atq) {
            *atq = 0x0044;
            return 0;
        });
        drv.on<&CReaderDriver::rf_Shc1102_Read>([this](int, unsigned char b, unsigned char *data, unsigned char *len) {
            // The block arrives as an unsigned char, so the default of -1 never matches and no
            // read fails unless a test sets a block.
            if (b == failingRead) return 0x21;
            std::memcpy(data, memory[b].data(), kBlockSize);
            *len = kBlockSize;
            return 0;
        });
        // The key is never compared. The handler records its four bytes and returns whatever
        // authStatus holds, so a test chooses success or failure directly.
        drv.on<&CReaderDriver::rf_Shc1102_Auth>([this](int, const unsigned char *key) {
            passwords.emplace_back(key, key + 4);
            return authStatus;
        });
        // The handler records the block number and exactly four bytes. It leaves memory untouched.
        drv.on<&CReaderDriver::rf_Shc1102_Write>([this](int, unsigned char b, const unsigned char *data) {
            writes.emplace_back(b, std::vector<unsigned char>(data, data + 4));
            return 0;
        });
    }
    // This is the hex text a block field should show after reading block b from the scripted
    // memory.
    QString Block(int b) const { return HexOf({memory[b].begin(), memory[b].end()}); }

    std::array<std::array<unsigned char, kBlockSize>, kBlocks> memory{};
    int failingRead = -1;
    int authStatus = 0;
    std::vector<std::vector<unsigned char>> passwords;
    std::vector<std::pair<int, std::vector<unsigned char>>> writes;
};

// Repeat builds a list of n successive calls to the one driver entry.
Names Reads(int n) { return Repeat("rf_Shc1102_Read", n); }

// The list holds blocks 2 to 15, which is 14 items. Item 0 reads "2", the last item carries 15 as
// its data, and 2 starts selected. The scroll height must equal the frame's bottom edge plus one
// plus a 50 margin.
TEST_F(Shc1102Test, StartsWithBlocksTwoToFifteenFourByteFieldsAndItsHeight) {
    ASSERT_EQ(dlg->Combo(kBlockList)->count(), 14);
    EXPECT_EQ(dlg->Combo(kBlockList)->itemText(0), "2");
    EXPECT_EQ(dlg->Combo(kBlockList)->itemData(13).toInt(), 15);
    EXPECT_EQ(dlg->SelectedData(kBlockList), 2);
    for (int b = 0; b < kBlocks; ++b) EXPECT_EQ(dlg->Hex(BlockField(b))->GetByteLimit(), 4) << b;
    EXPECT_EQ(dlg->Hex(kPassword)->GetByteLimit(), 4);
    const auto *frame = dlg->findChild<QGroupBox *>();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(dlg->ScrollHeight(), frame->geometry().bottom() + 1 + 50);
}

TEST(Shc1102CaptionTest, CaptionsInBothLanguages) {
    testing_support::ExpectCaptionsInBothLanguages<CShc1102Dlg>(
        {{kRequest, "寻卡", "Request"}, {kReadCard, "读卡", "Read Card"}, {kWriteBlock, "写卡", "Write Block"}});
}

// Block 5 is typed first so the test can show that a request empties the block fields. There is
// one 20 wait, and the answer is shown low byte first.
TEST_F(Shc1102Test, RequestResetsTheFieldAndShowsTheAnswerToRequest) {
    Type(BlockField(5), "11223344");
    dlg->Click(kRequest);
    EXPECT_EQ(drv.names(), kActivation);
    EXPECT_EQ(ArgsOf("rf_antenna_sta", 0), (Args{0, 0}));
    EXPECT_EQ(ArgsOf("rf_init_type"), (Args{0, 0x41}));
    EXPECT_EQ(ArgsOf("rf_antenna_sta", 1), (Args{0, 1}));
    EXPECT_EQ(ArgsOf("rf_request"), (Args{0, 0x52}));
    EXPECT_EQ(host.sleeps, (std::vector<unsigned>{20}));
    EXPECT_EQ(Text(kAnswer), "4400");
    EXPECT_EQ(Text(BlockField(5)), "");
    EXPECT_EQ(sink.hint, Msg(MsgId::CardFound));
}

// The antenna status is 0, but the request fails with 0x14. Each button then performs exactly one
// activation, with no second attempt, and stops there. The hint names rf_request with its status.
TEST_F(Shc1102Test, AFailedActivationIsReportedOnceWithoutRetry) {
    drv.setStatus("rf_antenna_sta", 0);
    drv.on<&CReaderDriver::rf_request>([](int, unsigned char, uint16_t *) { return 0x14; });
    for (int button : {kRequest, kReadCard, kWriteBlock}) {
        drv.clearCalls();
        Type(kPassword, "FFFFFFFF");
        dlg->Click(button);
        EXPECT_EQ(drv.names(), kActivation) << button;
        EXPECT_EQ(sink.hint, ErrorHint(0x14, "rf_request")) << button;
    }
}

// With the port closed, no button reaches the driver. Each click leaves only the port error in the
// hint.
TEST_F(Shc1102Test, PortClosedRefusesEveryButton) {
    for (int button : {kRequest, kReadCard, kWriteBlock}) {
        SetPortOpen(false);
        dlg->Click(button);
        EXPECT_TRUE(drv.calls.empty()) << button;
        EXPECT_EQ(sink.hint, "Error: " + Msg(MsgId::PortNotOpen)) << button;
    }
}

// Blocks 0 to 7 are read before authenticating and blocks 8 to 15 after it, with one
// authentication in between. The sink logs one entry for each driver call.
TEST_F(Shc1102Test, ReadWithPasswordReadsAllSixteenBlocks) {
    Type(kPassword, "A1B2C3D4");
    dlg->Click(kReadCard);
    EXPECT_EQ(drv.names(), Concat({kActivation, Reads(8), {"rf_Shc1102_Auth"}, Reads(8)}));
    for (int b = 0; b < kBlocks; ++b) {
        EXPECT_EQ(ArgsOf("rf_Shc1102_Read", b), (Args{0, b}));
        EXPECT_EQ(Text(BlockField(b)), Block(b)) << b;
    }
    EXPECT_EQ(passwords, (std::vector<std::vector<unsigned char>>{{0xA1, 0xB2, 0xC3, 0xD4}}));
    EXPECT_EQ(sink.hint, Msg(MsgId::ReadDone));
    EXPECT_EQ(sink.log.size(), drv.calls.size());
}

// An empty password and a three-byte one both count as incomplete. Only the free blocks 0 to 7 are
// read, and fields 8 to 15, which were pre-filled with "99", are emptied. No hint or box appears.
TEST_F(Shc1102Test, ReadWithoutAWholePasswordShowsOnlyTheFreeBlocksSilently) {
    for (const char *password : {"", "A1B2C3"}) {
        drv.clearCalls();
        sink.hint.clear();
        for (int b = 0; b < kBlocks; ++b) Type(BlockField(b), "99");
        Type(kPassword, password);
        dlg->Click(kReadCard);
        EXPECT_EQ(drv.names(), Concat({kActivation, Reads(8)})) << password;
        for (int b = 0; b < kBlocks; ++b) EXPECT_EQ(Text(BlockField(b)), b < 8 ? Block(b) : "") << b;
        EXPECT_EQ(sink.hint, "") << password;
        EXPECT_TRUE(host.boxes.empty());
    }
}

TEST_F(Shc1102Test, AFailedReadOrAuthenticationEndsTheReadKeepingWhatWasShown) {
    struct Case {
        int failingRead;
        int authStatus;
        Names calls;
        int blocksShown;
    };
    // Case traces: if block 3 fails, blocks 0 to 3 are read and 0 to 2 are shown. If block 11
    // fails, the reads go up to block 11 after authentication and 0 to 10 are shown. If
    // authentication fails with 0x0A, the read stops right after it with 8 blocks shown.
    const Case cases[] = {
        {3, 0, Concat({kActivation, Reads(4)}), 3},
        {11, 0, Concat({kActivation, Reads(8), {"rf_Shc1102_Auth"}, Reads(4)}), 11},
        {-1, 0x0A, Concat({kActivation, Reads(8), {"rf_Shc1102_Auth"}}), 8},
    };
    for (const Case &c : cases) {
        drv.clearCalls();
        failingRead = c.failingRead;
        authStatus = c.authStatus;
        Type(kPassword, "FFFFFFFF");
        // The hint is seeded with a success so the check can prove the failing click replaces it.
        sink.hint = Msg(MsgId::ReadDone); // the read before succeeded
        dlg->Click(kReadCard);
        EXPECT_EQ(drv.names(), c.calls);
        for (int b = 0; b < kBlocks; ++b) EXPECT_EQ(Text(BlockField(b)), b < c.blocksShown ? Block(b) : "") << b;
        // A wrong password or a failed read is the outcome, never a success left over.
        EXPECT_EQ(sink.hint, c.authStatus ? ErrorHint(c.authStatus, "rf_Shc1102_Auth") : ErrorHint(0x21, "rf_Shc1102_Read"));
        // The last log entry carries the failing status: the authentication status when set,
        // otherwise the read's 0x21.
        EXPECT_EQ(sink.log.back().second, c.authStatus ? c.authStatus : 0x21);
    }
}

// "ABCD" fills only two of block 3's four bytes. They are written as AB CD 00 00, after activation
// and one authentication. Block 3 asks no question.
TEST_F(Shc1102Test, WriteAuthenticatesAndPadsAShortBlockWithZeros) {
    Choose(kBlockList, 3);
    Type(BlockField(3), "ABCD");
    Type(kPassword, "01020304");
    dlg->Click(kWriteBlock);
    EXPECT_EQ(drv.names(), Concat({kActivation, {"rf_Shc1102_Auth", "rf_Shc1102_Write"}}));
    EXPECT_EQ(passwords.back(), (std::vector<unsigned char>{1, 2, 3, 4}));
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0], (std::pair<int, std::vector<unsigned char>>{3, {0xAB, 0xCD, 0, 0}}));
    EXPECT_EQ(Text(kAnswer), "4400");
    EXPECT_EQ(sink.hint, Msg(MsgId::WriteDone));
}

// Each field gets a distinct first byte, so a write that took another block's field would show.
// The single queued OK answers the question that block 8 raises.
TEST_F(Shc1102Test, WriteTakesEachBlockFromItsOwnField) {
    Type(kPassword, "01020304");
    for (int b = 2; b < kBlocks; ++b) Type(BlockField(b), HexOf({static_cast<unsigned char>(b), 0x5A, 0x5A, 0x5A}));
    host.answers.assign(1, platform::IDOK);
    for (int b = 2; b < kBlocks; ++b) {
        writes.clear();
        Choose(kBlockList, b);
        dlg->Click(kWriteBlock);
        ASSERT_EQ(writes.size(), 1u) << b;
        EXPECT_EQ(writes[0].first, b);
        EXPECT_EQ(writes[0].second, (std::vector<unsigned char>{static_cast<unsigned char>(b), 0x5A, 0x5A, 0x5A}));
    }
}

// An odd digit count in the password or in the block to write is refused
// before the card is even activated: read as it stands, 1234567 would
// authenticate as 12345607 and spend one of the card's tries, and ABC would
// be written as AB 0C.
TEST_F(Shc1102Test, HalfTypedBytesAreRefusedBeforeAnythingIsSent) {
    // In every case some field has an odd number of hex digits. The last case shows that the
    // block's odd count is refused even when the password is empty.
    const struct {
        int button;
        const char *password;
        const char *block;
    } cases[] = {
        {kReadCard, "1234567", "11223344"},
        {kWriteBlock, "1234567", "11223344"},
        {kWriteBlock, "01020304", "ABC"},
        {kWriteBlock, "01020304", "1122334"},
        {kWriteBlock, "", "1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.password) + " " + c.block);
        Choose(kBlockList, 3);
        Type(BlockField(3), c.block);
        Type(kPassword, c.password);
        drv.clearCalls();
        // The host is cleared so that only boxes raised by this click are counted.
        host.clear();
        dlg->Click(c.button);
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, Msg(MsgId::HalfByte));
        EXPECT_EQ(host.boxes[0].caption, "Error");
        EXPECT_TRUE(drv.calls.empty());
        EXPECT_TRUE(passwords.empty());
        EXPECT_TRUE(writes.empty());
    }
}

// Unlike a half-typed byte, a two-byte password passes the early check. The card is activated, and
// only then does the panel ask for the key, with an error icon, sending neither authentication nor
// write.
TEST_F(Shc1102Test, WriteWithoutAWholePasswordAsksForItAndWritesNothing) {
    Type(kPassword, "0102");
    dlg->Click(kWriteBlock);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, Msg(MsgId::EnterKey));
    EXPECT_EQ(host.boxes[0].caption, "Error");
    EXPECT_EQ(host.boxes[0].style, unsigned(platform::MB_ICONERROR));
    EXPECT_EQ(drv.names(), kActivation);
    EXPECT_TRUE(writes.empty());
}

// Block 8 takes the new password, so choosing it raises an OK/Cancel question before any driver
// call. Cancel leaves both the driver and the log untouched, while OK writes 12 34 56 78.
TEST_F(Shc1102Test, WritingThePasswordBlockAsksFirstAndCancelTouchesNothing) {
    Choose(kBlockList, 8);
    Type(kPassword, "FFFFFFFF");
    Type(BlockField(8), "12345678");
    host.answers.assign(1, platform::IDCANCEL);
    dlg->Click(kWriteBlock);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, Msg(MsgId::ChangeKeyQuestion));
    EXPECT_EQ(host.boxes[0].caption, "Warning");
    EXPECT_EQ(host.boxes[0].style, unsigned(platform::MB_OKCANCEL | platform::MB_ICONQUESTION));
    EXPECT_TRUE(drv.calls.empty());
    EXPECT_TRUE(sink.log.empty());

    host.answers.assign(1, platform::IDOK);
    dlg->Click(kWriteBlock);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0], (std::pair<int, std::vector<unsigned char>>{8, {0x12, 0x34, 0x56, 0x78}}));
}

TEST_F(Shc1102Test, AFailedAuthenticationWritesNothing) {
    // The authentication fails with 0x0A, so the write never follows. The preset success hint is
    // replaced by the authentication error.
    authStatus = 0x0A;
    Type(kPassword, "FFFFFFFF");
    sink.hint = Msg(MsgId::WriteDone); // the write before succeeded
    dlg->Click(kWriteBlock);
    EXPECT_EQ(drv.names(), Concat({kActivation, {"rf_Shc1102_Auth"}}));
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(sink.hint, ErrorHint(0x0A, "rf_Shc1102_Auth")) << "a wrong password is the outcome";
    EXPECT_EQ(sink.log.back(), std::make_pair(QString("rf_Shc1102_Auth"), 0x0A));
}

} // namespace
