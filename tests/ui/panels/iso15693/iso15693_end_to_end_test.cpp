// The ISO 15693 panels on the real driver library with labels of the demo
// set placed in the field of a temporary bench. Every operation goes
// through the panel's buttons, and what is written is read back through
// the panel.
#include "../iso14443a/QStringPrinter.h"
#include "HexViewTyping.h"
#include "resources/templates/ids/T156_Srf55vpIds.h"
#include "support/BenchPanelTest.h"
#include "ui/panels/iso15693/CSrf55vpDlg.h"
#include "ui/shell/CHexView.h"
#include "ui/shell/Messages.h"

#include <QScrollBar>

namespace {

using Iso15693EndToEndTest = testing_support::BenchPanelTest;

QByteArray ViewBytes(const CHexView &view) { return QByteArray::fromHex(view.Image().Text().toLatin1()); }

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
        testing_support::TypeIntoView(view, 5 * 8 + 1, "A55A");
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
