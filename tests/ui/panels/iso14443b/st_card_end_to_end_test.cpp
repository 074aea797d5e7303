// The SR176 and SRIX4K panels on the real driver library with a temporary
// bench: the demo chips laid alone in the field with vorlix-bench, then
// activated, read whole, written and read back, and locked, everything
// through the panels' buttons. Blank chips hold FFh in their user blocks;
// the UID is stored least significant byte first and its last byte is the
// chip ID.
#include "ui/panels/iso14443b/T144_Sr176Ids.h"
#include "support/TestContext.h"
#include "ui/panels/iso14443b/T145_Srix4kIds.h"
#include "support/BenchPanelTest.h"
#include "ui/panels/iso14443b/CSr176Dlg.h"
#include "ui/panels/iso14443b/CSrix4kDlg.h"
#include "ui/shell/CardImageFiles.h"
#include "ui/shell/ChangedUnitsWrite.h"
#include "ui/shell/Messages.h"

#include <QFile>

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
        ASSERT_TRUE(dlg.Create(testing_support::TestContext()));
        dlg.Click(requestButton);
        ASSERT_EQ(sink.hint, Msg(MsgId::CardFound));
    }
    // The card's memory as the bench exports it (raw).
    QByteArray Exported(const QString &card) {
        const QString file = dir.filePath(QStringLiteral("%1-%2.bin").arg(card).arg(m_exports++));
        Bench({"export", card, file});
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    int m_exports = 0;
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
            EXPECT_EQ(dlg.GetDlgItemText(kSystemBlock), QString("3BFFFF") + c.held) << c.typed;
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

// A loaded SRIX4K image whose system block 255 differs from the card's:
// "Write changed blocks" asks first, naming the lock register and the
// blocks it protects (its bits are active low: bit 0 protects blocks 7 and
// 8, bit n blocks 8 + n), and sends only when confirmed. The chip writes
// only the lock register and only clears its bits; its chip ID (byte 0)
// and reserved bytes stay, which the outcome says.
TEST_F(StCardEndToEndTest, TheSystemBlockOfALoadedImageIsWrittenOnlyAfterTheQuestion) {
    using namespace ids::srix4k;
    struct Case {
        const char *loaded; // the image's system block
        int answer;
        const char *blocks; // the blocks the question names; nullptr: no question
        const char *onCard; // the card's system block afterwards
        MsgId outcome;
        int lockedBlock;    // a block the card protects afterwards; -1 none
    };
    const Case cases[] = {
        {"3BFFFF7F", platform::IDOK, "15", "3BFFFF7F", MsgId::WriteDone, 15},
        {"3BFFFFFE", platform::IDCANCEL, "7, 8", "3BFFFFFF", MsgId::ReadDone, -1},
        {"3BFFFF00", platform::IDOK, "7, 8, 9, 10, 11, 12, 13, 14, 15", "3BFFFF00", MsgId::WriteDone, 7},
        {"3CFFFFFF", platform::IDOK, "", "3BFFFFFF", MsgId::CardHoldsOtherThanTyped, -1},
        {"3BFFFFFF", platform::IDOK, nullptr, "3BFFFFFF", MsgId::NoChangedData, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.loaded);
        CSrix4kDlg dlg;
        Requested(dlg, "demo-srix4k", kRequest);
        dlg.Click(kRead);
        ASSERT_EQ(sink.hint, Msg(MsgId::ReadDone));
        QByteArray image = Exported("demo-srix4k");
        ASSERT_EQ(image.size(), 516);
        image.replace(512, 4, QByteArray::fromHex(c.loaded));
        const QString path = dir.filePath(QStringLiteral("%1.bin").arg(c.loaded));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(image);
        }
        ASSERT_TRUE(LoadCardImageFrom(dlg, {path, 0, std::nullopt}));
        EXPECT_EQ(dlg.GetDlgItemText(kSystemBlock), c.loaded);

        host.clear();
        sink.log.clear();
        host.answers = {c.answer};
        dlg.Click(kWriteChangedUnitsButton);
        if (c.blocks) {
            ASSERT_EQ(host.boxes.size(), 1u);
            const QString blocks = *c.blocks ? QString(c.blocks) : Msg(MsgId::NoBlocks);
            EXPECT_EQ(host.boxes[0].text,
                      Msg(MsgId::SystemBlockQuestion).arg(QString(c.loaded).right(2)).arg(blocks));
        } else {
            EXPECT_TRUE(host.boxes.empty());
            EXPECT_EQ(sink.hint, "Error: " + Msg(c.outcome));
        }
        if (c.answer == platform::IDCANCEL) {
            EXPECT_TRUE(sink.log.empty()) << "nothing is sent";
            EXPECT_TRUE(dlg.CardMemories().front().memory->hasChanges());
        } else if (c.blocks) {
            EXPECT_EQ(sink.hint, Msg(c.outcome));
            EXPECT_EQ(dlg.GetDlgItemText(kSystemBlock), c.onCard) << "the field shows what the card holds";
            EXPECT_FALSE(dlg.CardMemories().front().memory->hasChanges());
        }
        EXPECT_EQ(Exported("demo-srix4k").mid(512, 4).toHex().toUpper(), QByteArray(c.onCard));
        if (c.lockedBlock >= 0) {
            // The chip honours a cleared lock bit from its next selection.
            dlg.Click(kRequest);
            dlg.SetDlgItemText(BlockField(c.lockedBlock), "01020304");
            Choose(dlg, kBlockList, c.lockedBlock);
            dlg.Click(kWrite);
            EXPECT_TRUE(Failed("rf_srix4k_writeblock")) << sink.hint.toStdString();
        }
        ClosePort();
    }
}

} // namespace
