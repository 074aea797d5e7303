// The ISO 15693 panels on the real driver library with labels of the demo
// set placed in the field of a temporary bench. Every operation goes
// through the panel's buttons, and what is written is read back through
// the panel.
#include "../iso14443a/QStringPrinter.h"
#include "support/HexViewTyping.h"
#include "resources/templates/ids/T146_Iso15693Ids.h"
#include "resources/templates/ids/T156_Srf55vpIds.h"
#include "support/BenchPanelTest.h"
#include "ui/panels/iso15693/CIso15693Dlg.h"
#include "ui/panels/iso15693/CSrf55vpDlg.h"
#include "ui/panels/iso15693/MemoryPages.h"
#include "ui/shell/CHexView.h"
#include "ui/shell/Messages.h"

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
        const char *uidAsInventoried; // least significant byte first
        int page;
    } cases[] = {{"demo-srf02", false, "7E30A1448C1205E0", 1}, {"demo-srf10", true, "11C8275D930005E0", 6}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.card);
        Bench({"place", c.card, "field"});
        Bench({"remove", "demo-1k"});
        OpenPort();
        CSrf55vpDlg dlg(c.large);
        ASSERT_TRUE(dlg.Create());
        auto &view = *dlg.Item<CHexView>(kMemoryView);

        dlg.Click(kInventory);
        ASSERT_EQ(sink.hint, Msg(MsgId::InventoryDone));
        EXPECT_EQ(dlg.GetDlgItemText(kUidSlots[0]), c.uidAsInventoried);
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
    ASSERT_TRUE(dlg.Create());
    auto &view = *dlg.Item<CHexView>(kMemoryView);

    dlg.Click(kInventory);
    ASSERT_EQ(sink.hint, Msg(MsgId::InventoryDone));
    const QStringList found{dlg.GetDlgItemText(kUidSlots[0]), dlg.GetDlgItemText(kUidSlots[1])};
    EXPECT_TRUE(found.contains("98213C7A000104E0")) << found.join(' ').toStdString();
    EXPECT_TRUE(found.contains("D3069C214B8007E0")) << found.join(' ').toStdString();
    EXPECT_EQ(dlg.GetDlgItemText(kUidSlots[2]), "");
    ASSERT_EQ(found[1], "D3069C214B8007E0") << "the Tag_it label answers second";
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

    // Block 21 locked: its status shows it and a later write fails.
    Choose(dlg, kBlockList, 21);
    dlg.Click(kLock);
    ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    dlg.Click(kRead);
    EXPECT_EQ(dlg.GetDlgItemText(kStatus0 + 5), "01");
    EXPECT_EQ(dlg.GetDlgItemText(kStatus0 + 4), "00");
    testing_support::TypeAt(view, 5 * 4, "11");
    dlg.Click(kWrite);
    EXPECT_NE(sink.hint, Msg(MsgId::Ok));
    ASSERT_FALSE(sink.log.empty());
    EXPECT_EQ(sink.log.back().first, "ISO15693_Write");
    EXPECT_NE(sink.log.back().second, 0);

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

} // namespace
