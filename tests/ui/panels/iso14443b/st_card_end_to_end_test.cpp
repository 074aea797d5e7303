// The SR176 and SRIX4K panels on the real driver library with a temporary
// bench: the demo chips laid alone in the field with vorlix-bench, then
// activated, read whole, written and read back, and locked, everything
// through the panels' buttons. Blank chips hold FFh in their user blocks;
// the UID is stored least significant byte first and its last byte is the
// chip ID.
#include "ui/panels/iso14443b/T144_Sr176Ids.h"
#include "ui/panels/iso14443b/T145_Srix4kIds.h"
#include "support/BenchPanelTest.h"
#include "ui/panels/iso14443b/CSr176Dlg.h"
#include "ui/panels/iso14443b/CSrix4kDlg.h"
#include "ui/shell/Messages.h"

using testing_support::BenchPanelTest;

namespace {

class StCardEndToEndTest : public BenchPanelTest {
protected:
    // This chip alone in the field; the reader sees it at the next port opening.
    void Alone(const QString &card) {
        Bench({"reset"});
        PutInField(card);
        OpenPort();
    }
    // The panel on this chip alone, after its Request found it.
    template <class Panel>
    void Requested(Panel &dlg, const QString &card, int requestButton) {
        Alone(card);
        ASSERT_TRUE(dlg.Create());
        dlg.Click(requestButton);
        ASSERT_EQ(sink.hint, Msg(MsgId::CardFound));
    }
    bool Failed(const char *entry) const {
        return sink.hint.startsWith("Error: ") && sink.hint.endsWith(QString::fromLatin1(entry));
    }
};

TEST_F(StCardEndToEndTest, Sr176IsReadWrittenAndLocked) {
    using namespace ids::sr176;
    CSr176Dlg dlg;
    Requested(dlg, "demo-sr176", kRequest);
    EXPECT_EQ(dlg.GetDlgItemText(kChipId), "6C");

    dlg.Click(kRead);
    ASSERT_EQ(sink.hint, Msg(MsgId::ReadDone));
    const char *uidBlocks[] = {"6CA4", "0733", "5E1B", "02D0"};
    for (int n = 0; n < 4; ++n) EXPECT_EQ(dlg.GetDlgItemText(BlockField(n)), uidBlocks[n]) << n;
    for (int n = 4; n <= 14; ++n) EXPECT_EQ(dlg.GetDlgItemText(BlockField(n)), "FFFF") << n;
    EXPECT_EQ(dlg.GetDlgItemText(kBlock15), "6C00") << "chip ID, nothing locked";

    dlg.SetDlgItemText(BlockField(6), "1234");
    Choose(dlg, kBlockList, 6);
    dlg.Click(kWrite);
    EXPECT_EQ(sink.hint, Msg(MsgId::WriteDone));

    // Bit 3 protects blocks 6 and 7.
    dlg.SetDlgItemText(kLockReg, "08");
    dlg.Click(kLock);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(sink.hint, Msg(MsgId::BlockLocked));

    dlg.SetDlgItemText(BlockField(7), "ABCD");
    Choose(dlg, kBlockList, 7);
    dlg.Click(kWrite);
    EXPECT_TRUE(Failed("rf_sr176_writeblock")) << sink.hint.toStdString();

    dlg.SetDlgItemText(BlockField(8), "5678");
    Choose(dlg, kBlockList, 8);
    dlg.Click(kWrite);
    EXPECT_EQ(sink.hint, Msg(MsgId::WriteDone)) << "block 8 has no lock bit set";

    dlg.Click(kRead);
    ASSERT_EQ(sink.hint, Msg(MsgId::ReadDone));
    EXPECT_EQ(dlg.GetDlgItemText(BlockField(6)), "1234");
    EXPECT_EQ(dlg.GetDlgItemText(BlockField(7)), "FFFF") << "the locked block kept what it held";
    EXPECT_EQ(dlg.GetDlgItemText(BlockField(8)), "5678");
    EXPECT_EQ(dlg.GetDlgItemText(kBlock15), "6C08");
}

TEST_F(StCardEndToEndTest, Srix4kIsReadWrittenAndLocked) {
    using namespace ids::srix4k;
    CSrix4kDlg dlg;
    Requested(dlg, "demo-srix4k", kRequest);
    EXPECT_EQ(dlg.GetDlgItemText(kChipId), "3B");

    dlg.Click(kReadUid);
    EXPECT_EQ(sink.hint, Msg(MsgId::UidRead));
    EXPECT_EQ(dlg.GetDlgItemText(kUid), "3B9D224F810E02D0");

    dlg.Click(kRead);
    ASSERT_EQ(sink.hint, Msg(MsgId::ReadDone));
    EXPECT_EQ(sink.log.size(), 129u) << "the 128 blocks and the system block";
    // Chip ID 3Bh (bits 7..0, sent first), the two reserved bytes, the lock
    // register with no bit cleared: nothing locked.
    EXPECT_EQ(dlg.GetDlgItemText(kSystemBlock), "3BFFFFFF");
    for (int n = 0; n < 128; ++n)
        EXPECT_EQ(dlg.GetDlgItemText(BlockField(n)), n == 5 ? "FEFFFFFF" : "FFFFFFFF") << n;

    // Block 100 is on the page not on view.
    dlg.SetDlgItemText(BlockField(100), "11223344");
    Choose(dlg, kBlockList, 100);
    dlg.Click(kWrite);
    EXPECT_EQ(sink.hint, Msg(MsgId::WriteDone));

    // Bit 1 cleared protects block 9, from the chip's next selection.
    dlg.SetDlgItemText(kLockReg, "FD");
    dlg.Click(kLock);
    EXPECT_EQ(sink.hint, Msg(MsgId::BlockLocked));
    dlg.Click(kRequest);
    ASSERT_EQ(sink.hint, Msg(MsgId::CardFound));

    dlg.SetDlgItemText(BlockField(9), "01020304");
    Choose(dlg, kBlockList, 9);
    dlg.Click(kWrite);
    EXPECT_TRUE(Failed("rf_srix4k_writeblock")) << sink.hint.toStdString();

    dlg.SetDlgItemText(BlockField(10), "0A0B0C0D");
    Choose(dlg, kBlockList, 10);
    dlg.Click(kWrite);
    EXPECT_EQ(sink.hint, Msg(MsgId::WriteDone)) << "block 10 keeps its lock bit at 1";

    dlg.Click(kRead);
    ASSERT_EQ(sink.hint, Msg(MsgId::ReadDone));
    EXPECT_EQ(dlg.GetDlgItemText(BlockField(9)), "FFFFFFFF") << "the locked block kept what it held";
    EXPECT_EQ(dlg.GetDlgItemText(BlockField(10)), "0A0B0C0D");
    EXPECT_EQ(dlg.GetDlgItemText(BlockField(100)), "11223344");
}

// The chips keep what their rules make of a write (SRIX4K OTP blocks 0..4
// and lock register: bits only cleared; SR176 lock register: bits only set).
// The panel shows what the card holds after each write and says when that
// is not what was typed.
TEST_F(StCardEndToEndTest, OtpAndLockRegisterWritesShowWhatTheChipHolds) {
    {
        using namespace ids::srix4k;
        CSrix4kDlg dlg;
        Requested(dlg, "demo-srix4k", kRequest);
        struct Case {
            const char *typed, *held;
            MsgId outcome;
        };
        Choose(dlg, kBlockList, 0);
        for (Case c : {Case{"F0F0F0F0", "F0F0F0F0", MsgId::WriteDone},
                       Case{"3C3C0F0F", "30300000", MsgId::CardHoldsOtherThanTyped}}) {
            dlg.SetDlgItemText(BlockField(0), c.typed);
            dlg.Click(kWrite);
            EXPECT_EQ(sink.hint, Msg(c.outcome)) << c.typed;
            EXPECT_EQ(dlg.GetDlgItemText(BlockField(0)), c.held) << c.typed;
        }
        for (Case c : {Case{"FE", "FE", MsgId::BlockLocked}, Case{"7F", "7E", MsgId::CardHoldsOtherThanTyped}}) {
            dlg.SetDlgItemText(kLockReg, c.typed);
            dlg.Click(kLock);
            EXPECT_EQ(sink.hint, Msg(c.outcome)) << c.typed;
            EXPECT_EQ(dlg.GetDlgItemText(kLockReg), c.held) << c.typed;
        }
        ClosePort();
    }
    {
        using namespace ids::sr176;
        CSr176Dlg dlg;
        Requested(dlg, "demo-sr176", kRequest);
        dlg.SetDlgItemText(kLockReg, "04");
        dlg.Click(kLock);
        EXPECT_EQ(sink.hint, Msg(MsgId::BlockLocked));
        dlg.SetDlgItemText(kLockReg, "08");
        dlg.Click(kLock);
        EXPECT_EQ(sink.hint, Msg(MsgId::CardHoldsOtherThanTyped));
        EXPECT_EQ(dlg.GetDlgItemText(kLockReg), "0C") << "bits 2 and 3 set for good";
        EXPECT_EQ(dlg.GetDlgItemText(kBlock15), "6C0C");
    }
}

} // namespace
