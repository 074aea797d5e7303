// The SHC1102 panel on the real driver library with the demo SHC1102 card
// in the field of a temporary bench: read, write and read back behind the
// factory password, then a password change that the card enforces.
#include "QStringPrinter.h"
#include "support/TestContext.h"
#include "ui/panels/iso14443a/T154_Shc1102Ids.h"
#include "support/BenchPanelTest.h"
#include "ui/panels/iso14443a/CShc1102Dlg.h"
#include "ui/shell/Messages.h"

namespace {

using namespace ids::shc1102;
using Shc1102EndToEndTest = testing_support::BenchPanelTest;

const QString kFactoryPassword = QStringLiteral("FFFFFFFF");

TEST_F(Shc1102EndToEndTest, ReadsWritesReadsBackAndChangesThePassword) {
    PutInField("demo-shc1102");
    OpenPort();
    CShc1102Dlg dlg;
    ASSERT_TRUE(dlg.Create(testing_support::TestContext()));

    dlg.Click(kRequest);
    ASSERT_EQ(sink.hint, Msg(MsgId::CardFound));
    EXPECT_EQ(dlg.GetDlgItemText(kAnswer).size(), 4);

    // Block 0 is the UID 3A 91 5E 27, block 1 starts with its check byte
    // (the exclusive or of the four: D2).
    dlg.SetDlgItemText(kPassword, kFactoryPassword);
    dlg.Click(kReadCard);
    ASSERT_EQ(sink.hint, Msg(MsgId::ReadDone));
    EXPECT_EQ(dlg.GetDlgItemText(BlockField(0)), "3A915E27");
    EXPECT_EQ(dlg.GetDlgItemText(BlockField(1)), "D2000000");
    EXPECT_EQ(dlg.GetDlgItemText(BlockField(12)), "00000000");

    // A free block and a protected one, each read back.
    for (int block : {5, 12}) {
        Choose(dlg, kBlockList, block);
        dlg.SetDlgItemText(BlockField(block), QStringLiteral("CAFE%1").arg(block, 4, 16, QChar('0')).toUpper());
        dlg.Click(kWriteBlock);
        ASSERT_EQ(sink.hint, Msg(MsgId::WriteDone)) << block;
    }
    for (int b = 0; b < kBlocks; ++b) dlg.SetDlgItemText(BlockField(b), "");
    dlg.Click(kReadCard);
    ASSERT_EQ(sink.hint, Msg(MsgId::ReadDone));
    EXPECT_EQ(dlg.GetDlgItemText(BlockField(5)), "CAFE0005");
    EXPECT_EQ(dlg.GetDlgItemText(BlockField(12)), "CAFE000C");

    // The new password in block 8, confirmed; the old one no longer opens
    // the protected blocks, the new one does.
    Choose(dlg, kBlockList, 8);
    dlg.SetDlgItemText(BlockField(8), "13572468");
    host.answers.assign(1, platform::IDOK);
    dlg.Click(kWriteBlock);
    ASSERT_EQ(sink.hint, Msg(MsgId::WriteDone));

    dlg.Click(kReadCard);
    EXPECT_NE(sink.hint, Msg(MsgId::ReadDone));
    ASSERT_FALSE(sink.log.empty());
    EXPECT_EQ(sink.log.back().first, "rf_Shc1102_Auth");
    EXPECT_NE(sink.log.back().second, 0);
    EXPECT_EQ(dlg.GetDlgItemText(BlockField(12)), "");

    dlg.SetDlgItemText(kPassword, "13572468");
    dlg.Click(kReadCard);
    ASSERT_EQ(sink.hint, Msg(MsgId::ReadDone));
    EXPECT_EQ(dlg.GetDlgItemText(BlockField(12)), "CAFE000C");
}

} // namespace
