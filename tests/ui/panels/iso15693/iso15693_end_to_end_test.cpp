// The ISO 15693 panels on the real driver library with labels of the demo
// set placed in the field of a temporary bench. Every operation goes
// through the panel's buttons, and what is written is read back through
// the panel.
#include "../iso14443a/QStringPrinter.h"
#include "support/TestContext.h"
#include "support/HexViewTyping.h"
#include "ui/panels/iso15693/T146_Iso15693Ids.h"
#include "ui/panels/iso15693/T156_Srf55vpIds.h"
#include "support/BenchPanelTest.h"
#include "ui/panels/iso15693/CIso15693Dlg.h"
#include "ui/panels/iso15693/CSrf55vpDlg.h"
#include "ui/panels/iso15693/MemoryPages.h"
#include "ui/shell/CHexView.h"
#include "ui/shell/Messages.h"

#include <QComboBox>
#include <QScrollBar>

namespace {

using Iso15693EndToEndTest = testing_support::BenchPanelTest;

QByteArray ViewBytes(const CHexView &view) { return memory_pages::Bytes(view); }

// The SRF55V02P's 32 blocks and the SRF55V10P's 128: read, one block
// changed on the page in view, written with its read-back check, read again.
TEST_F(Iso15693EndToEndTest, Srf55PanelsReadWriteAndReadBack) {
    using namespace ids::srf55vp;
    const struct {
        const char *card;
        bool large;
        const char *uidAsListed; // most significant byte first, as the bench lists it
        int page;
    } cases[] = {{"demo-srf02", false, "E005128C44A1307E", 1}, {"demo-srf10", true, "E00500935D27C811", 6}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.card);
        Bench({"place", c.card, "field"});
        Bench({"remove", "demo-1k"});
        OpenPort();
        CSrf55vpDlg dlg(c.large);
        ASSERT_TRUE(dlg.Create(testing_support::TestContext()));
        auto &view = *dlg.Item<CHexView>(kMemoryView);

        dlg.Click(kInventory);
        ASSERT_EQ(sink.hint, Msg(MsgId::InventoryDone));
        EXPECT_EQ(dlg.GetDlgItemText(kUidSlots[0]), c.uidAsListed);
        EXPECT_EQ(dlg.GetDlgItemText(kUidSlots[1]), "");

        dlg.Click(kRead);
        ASSERT_EQ(sink.hint, Msg(MsgId::SrfRead));
        const QByteArray before = ViewBytes(view);
        ASSERT_EQ(before.size(), dlg.Blocks() * 8);

        dlg.Item<QScrollBar>(kPageScroll)->setValue(c.page);
        ASSERT_EQ(view.GetPage(), c.page);
        testing_support::TypeAt(view, 5 * 8 + 1, "A55A");
        dlg.Click(kWrite);
        ASSERT_EQ(sink.hint, Msg(MsgId::SrfWriteReread));
        EXPECT_EQ(sink.logNames(), QStringList{"Srf55vp_Write_Reread"});

        view.LoadBytes(QByteArray(dlg.Blocks() * 8, '\0'));
        dlg.Click(kRead);
        ASSERT_EQ(sink.hint, Msg(MsgId::SrfRead));
        QByteArray expected = before;
        const int block = c.page * 16 + 5;
        expected[block * 8 + 1] = char(0xA5);
        expected[block * 8 + 2] = char(0x5A);
        EXPECT_EQ(ViewBytes(view), expected);
        TheDriver().rf_close_com();
        Bench({"place", c.card, "shelf"});
    }
}

} // namespace

namespace {

// Two labels in the field: the panel inventories both, addresses the second
// and runs every operation on it; locks hold afterwards.
TEST_F(Iso15693EndToEndTest, Iso15693PanelWorksOnTheSecondOfTwoLabels) {
    using namespace ids::iso15693;
    Bench({"place", "demo-sli", "field"});
    Bench({"place", "demo-tagit", "field"});
    Bench({"remove", "demo-1k"});
    OpenPort();
    CIso15693Dlg dlg(false);
    ASSERT_TRUE(dlg.Create(testing_support::TestContext()));
    auto &view = *dlg.Item<CHexView>(kMemoryView);

    dlg.Click(kInventory);
    ASSERT_EQ(sink.hint, Msg(MsgId::InventoryDone));
    const QStringList found{dlg.GetDlgItemText(kUidSlots[0]), dlg.GetDlgItemText(kUidSlots[1])};
    // Shown most significant byte first, as the bench lists them.
    EXPECT_TRUE(found.contains("E00401007A3C2198")) << found.join(' ').toStdString();
    EXPECT_TRUE(found.contains("E007804B219C06D3")) << found.join(' ').toStdString();
    EXPECT_EQ(dlg.GetDlgItemText(kUidSlots[2]), "");
    ASSERT_EQ(found[1], "E007804B219C06D3") << "the Tag_it label answers second";
    dlg.Click(kUidRadios[1]);

    dlg.Click(kGetInformation);
    ASSERT_EQ(sink.hint, Msg(MsgId::InformationRead));
    EXPECT_EQ(dlg.GetDlgItemText(kDsfid), "00");
    EXPECT_EQ(dlg.GetDlgItemText(kAfi), "00");

    dlg.Click(kRead);
    ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    const QByteArray before = memory_pages::Bytes(view);
    ASSERT_EQ(before.size(), 64 * 4);
    for (int r = 0; r < kStatusRows; ++r) EXPECT_EQ(dlg.GetDlgItemText(kStatus0 + r), "00") << r;

    // Block 21 changed on the second page, written and read back.
    dlg.Item<QScrollBar>(kPageScroll)->setValue(1);
    testing_support::TypeAt(view, 5 * 4, "C0FFEE");
    dlg.Click(kWrite);
    ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    dlg.Click(kRead);
    QByteArray expected = before;
    expected.replace(21 * 4, 3, QByteArray::fromHex("C0FFEE"));
    EXPECT_EQ(memory_pages::Bytes(view), expected);

    // Block 15h, chosen as "15" in the list that numbers blocks in hex as the
    // rows do, locked after the question: its status shows it.
    const int listed = dlg.Combo(kBlockList)->findText("15");
    ASSERT_GE(listed, 0);
    dlg.SelectAndNotify(kBlockList, listed);
    host.boxes.clear();
    dlg.Click(kLock);
    ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, Msg(MsgId::LockBlockQuestion).arg("15"));
    dlg.Click(kRead);
    EXPECT_EQ(dlg.GetDlgItemText(kStatus0 + 5), "01");
    EXPECT_EQ(dlg.GetDlgItemText(kStatus0 + 4), "00");
    // A write across the locked block writes the blocks on both sides of it
    // and says which one it could not write.
    testing_support::TypeAt(view, 4 * 4, "AA");
    testing_support::TypeAt(view, 6 * 4, "BB");
    dlg.Click(kWrite);
    EXPECT_EQ(sink.hint, "Error: " + Msg(MsgId::Written) + "14 16; " + Msg(MsgId::NotWritten) + "15");
    ASSERT_GE(sink.log.size(), 3u);
    EXPECT_NE(sink.log[sink.log.size() - 2].second, 0) << "block 15h refused";
    dlg.Click(kRead);
    EXPECT_EQ(memory_pages::Bytes(view).mid(20 * 4, 1), QByteArray::fromHex("AA"));
    EXPECT_EQ(memory_pages::Bytes(view).mid(22 * 4, 1), QByteArray::fromHex("BB"));

    // AFI written, read back, locked; then it can no longer be written.
    dlg.SetDlgItemText(kAfi, "A7");
    dlg.Click(kWriteAfi);
    ASSERT_EQ(sink.hint, Msg(MsgId::AfiWritten));
    dlg.Click(kGetInformation);
    EXPECT_EQ(dlg.GetDlgItemText(kAfi), "A7");
    dlg.Click(kLockAfi);
    ASSERT_EQ(sink.hint, Msg(MsgId::AfiLocked));
    dlg.SetDlgItemText(kAfi, "01");
    dlg.Click(kWriteAfi);
    EXPECT_NE(sink.hint, Msg(MsgId::AfiWritten));
    dlg.Click(kGetInformation);
    EXPECT_EQ(dlg.GetDlgItemText(kAfi), "A7");
}

// An I.CODE SLI has 28 blocks. A Get Information the reader refuses (the
// addressed UID answers nowhere) leaves the panel with the label's own
// rules, so the next Read of the real label asks for its 28 blocks and works.
TEST_F(Iso15693EndToEndTest, ARefusedGetInformationLeavesTheNextReadWorking) {
    using namespace ids::iso15693;
    Bench({"place", "demo-sli", "field"});
    Bench({"remove", "demo-1k"});
    OpenPort();
    CIso15693Dlg dlg(true);
    ASSERT_TRUE(dlg.Create(testing_support::TestContext()));
    dlg.Click(kInventory);
    ASSERT_EQ(dlg.GetDlgItemText(kUidSlots[0]), "E00401007A3C2198");
    dlg.SetDlgItemText(kUidSlots[1], "E00401007A3C2199");
    dlg.Click(kUidRadios[1]);
    dlg.Click(kGetInformation);
    ASSERT_TRUE(sink.hint.startsWith("Error: ")) << sink.hint.toStdString();

    dlg.Click(kUidRadios[0]);
    dlg.Click(kRead);
    EXPECT_EQ(sink.hint, Msg(MsgId::Ok));
    EXPECT_EQ(memory_pages::Bytes(*dlg.Item<CHexView>(kMemoryView)).size(), 28 * 4);
}

} // namespace
