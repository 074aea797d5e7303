// The SRIX4K panel's own parts: the grid it creates, its two pages and
// their tabs, the layout step, reading the UID, and writing a block of the
// page not on view.
#include "support/PanelCaptions.h"
#include "support/TestContext.h"
#include "StCardFixture.h"
#include "support/RecordingHost.h"

#include <QLabel>
#include <QPaintEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QStyle>

using namespace testing_support;

namespace {

using namespace ids::srix4k;
using stcard::GridGeometry;

using Srix4kTest = StCardPanelTest<Srix4kTraits>;

// A mouse button pressed and released at a point of the panel, as the
// window system delivers it.
void Click(QWidget *w, Qt::MouseButton button, const QPoint &at) {
    // The global point is mapped from the local one, so handlers reading either position see the
    // same spot.
    const QPointF local(at);
    const QPointF global(w->mapToGlobal(at));
    // The press lists its button among the held buttons, and the release holds none, as after a
    // real release.
    QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

// Paint events the panel itself receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint) ++paints;
        // Returning false passes every event on to the panel, so counting never changes what it
        // draws.
        return false;
    }
};

TEST(Srix4kPanel, ButtonsFollowTheLanguage) {
    // The English write caption has a leading space as the panel shows it; the callback checks
    // texts outside the table, with a nonzero lang meaning English.
    testing_support::ExpectCaptionsInBothLanguages<CSrix4kDlg>(
        {{kRequest, "寻卡", "Req"},
         {kReadUid, "读取UID", "Read UID"},
         {kRead, "读卡", "Read Card"},
         {kWrite, "写卡", " Write Block"},
         {kLock, "块锁定", "Lock"},
         {kChipIdLabel, "芯片ID", "Chip - ID"},
         {kUidLabel, "UID", "UID"},
         {kBlockLabel, "块地址", "Block"},
         {kLockRegLabel, "锁定寄存器", "Lock - Reg"}},
        [](const CSrix4kDlg &dlg, int lang) {
            EXPECT_EQ(dlg.GetDlgItemText(BlockLabel(127)), lang ? "block127" : "块127");
            EXPECT_EQ(dlg.GetDlgItemText(ColumnHeader(0)), lang ? "byte0...byte3" : "字节0...字节3");
        });
}

// The fixture runs in Chinese, so each label reads 块 and the block number; every field takes 4
// bytes and uses the panel's font.
TEST_F(Srix4kTest, TheGridHasAFieldAndALabelPerBlockAndFourHeaders) {
    for (int n = 0; n < 128; ++n) {
        ASSERT_NE(dlg->Hex(BlockField(n)), nullptr) << n;
        const auto *label = dlg->Item<QLabel>(BlockLabel(n));
        ASSERT_NE(label, nullptr) << n;
        EXPECT_EQ(label->text(), QString("块%1").arg(n));
        EXPECT_TRUE(label->alignment() & Qt::AlignRight) << n;
        EXPECT_EQ(dlg->Hex(BlockField(n))->GetByteLimit(), 4);
        EXPECT_TRUE(dlg->Hex(BlockField(n))->hasFrame());
        EXPECT_EQ(dlg->Hex(BlockField(n))->font(), dlg->font());
    }
    for (int c = 0; c < 4; ++c) EXPECT_EQ(dlg->GetDlgItemText(ColumnHeader(c)), "字节0...字节3") << c;
}

TEST_F(Srix4kTest, TheGridStandsRightOfTheChipIdCaption) {
    // GridGeometry is built from the chip ID caption and the panel rectangle, so the expected
    // rectangles come from the same sizes the panel uses.
    const GridGeometry grid(dlg->GetDlgItem(kChipIdLabel)->geometry(), dlg->rect());
    const QRect label = dlg->GetDlgItem(kChipIdLabel)->geometry();
    EXPECT_EQ(grid.Frame().left(), label.x() + label.width() + 20);
    EXPECT_EQ(grid.Frame().top(), label.y());
    EXPECT_EQ(grid.Frame().right() + 1, dlg->width() - 20);
    // The blocks cover both pages, with 63 and 64 on either side of the page boundary.
    for (int n : {0, 17, 63, 64, 100, 127}) {
        EXPECT_EQ(dlg->GetDlgItem(BlockField(n))->geometry(), grid.FieldRect(n)) << n;
        EXPECT_EQ(dlg->GetDlgItem(BlockLabel(n))->geometry(), grid.LabelRect(n)) << n;
    }
    for (int c = 0; c < 4; ++c) EXPECT_EQ(dlg->GetDlgItem(ColumnHeader(c))->geometry(), grid.HeaderRect(c));
    // At least 452 pixels below the frame's top, and the card image entries
    // below the page tabs inside the panel.
    const QRect tabs = grid.TabStrip();
    const QRect save = dlg->GetDlgItem(CCardPanel::kSaveImageButton)->geometry();
    EXPECT_GT(save.top(), tabs.bottom());
    // The panel is as tall as the larger of the caption's top plus 452 and the scroll height.
    EXPECT_EQ(dlg->height(), std::max(label.y() + 452, dlg->ScrollHeight()));
    EXPECT_GE(dlg->ScrollHeight(), label.y() + 452);
    EXPECT_GT(dlg->ScrollHeight(), save.bottom());
}

TEST_F(Srix4kTest, TheLayoutStepFollowsTheWidthTheHostGave) {
    const int narrowField = dlg->GetDlgItem(BlockField(0))->width();
    dlg->setGeometry(0, 0, 1400, 300);
    dlg->LayoutForScreen(1400);
    const QRect label = dlg->GetDlgItem(kChipIdLabel)->geometry();
    // The column width is what is left after both 20 pixel gaps and 40 more, split in four: a
    // caption ending at x 100 gives (1400 - 20 - 120 - 40) / 4 = 305, so block 0's field is 253
    // and block 127's is 249.
    const int w = (1400 - 20 - (label.x() + label.width() + 20) - 40) / 4;
    EXPECT_EQ(dlg->GetDlgItem(BlockField(0))->width(), w - 52);
    // The field widened compared with the layout given before the step.
    EXPECT_GT(dlg->GetDlgItem(BlockField(0))->width(), narrowField);
    EXPECT_EQ(dlg->GetDlgItem(BlockField(127))->width(), w - 56);
    EXPECT_EQ(dlg->width(), 1400);
    EXPECT_GE(dlg->height(), label.y() + 452);
}

// On a 640 pixel wide screen there is no room for eight digits beside the
// left column: the grid goes under it, each field shows a whole block
// typed in its widest digits, and the panel scrolls down to the tabs.
TEST_F(Srix4kTest, OnANarrowScreenEveryBlockFieldShowsAllEightDigits) {
    dlg->setGeometry(0, 0, 620, 300);
    // The panel is 620 wide on a 640 screen, too narrow for the grid beside the left column.
    dlg->LayoutForScreen(640);
    const QRect lock = dlg->GetDlgItem(kLock)->geometry();
    for (int block = 0; block < stcard::kSrix4kBlocks; ++block) {
        auto *field = dlg->Hex(BlockField(block));
        // Eights stand in as wide digits, so every other block value fits if these do.
        field->setText(QStringLiteral("88888888"));
        const int text = field->fontMetrics().horizontalAdvance(field->text());
        // The room is the field width minus the frame on both sides, the text margins and 4 more
        // pixels.
        const int room = field->width() - 2 * field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) -
                         field->textMargins().left() - field->textMargins().right() - 4; // the edit's own margins
        EXPECT_LE(text, room) << block;
        // Every field lies below the Lock button, so the grid has moved under the left column.
        EXPECT_GT(field->y(), lock.bottom()) << block;
        EXPECT_LE(field->geometry().right(), dlg->width()) << block;
    }
    // The scroll height must reach at least block 15's field.
    EXPECT_GE(dlg->ScrollHeight(), dlg->GetDlgItem(BlockField(15))->geometry().bottom());
}

// Which page is on view after a press: the tab of the other page turns it,
// anything else leaves it.
TEST_F(Srix4kTest, PressesOnTheTabsTurnThePages) {
    // The panel is shown so that isVisible reports which page the grid shows.
    dlg->show();
    const GridGeometry grid = dlg->Geometry();
    struct Case {
        QPoint at;
        Qt::MouseButton button;
        int page;
    };
    // Trace: left on tab 1 turns to page 1, and again leaves it there; a right press on tab 0 and
    // a left press in the frame change nothing; the corners and then the centre of the tabs turn
    // to the page they belong to.
    const Case cases[] = {
        {grid.TabRect(1).center(), Qt::LeftButton, 1},
        {grid.TabRect(1).center(), Qt::LeftButton, 1},
        {grid.TabRect(0).topLeft(), Qt::RightButton, 1},
        {grid.Frame().center(), Qt::LeftButton, 1},
        {grid.TabRect(0).bottomRight(), Qt::LeftButton, 0},
        {grid.TabRect(1).topLeft(), Qt::LeftButton, 1},
        {grid.TabRect(0).center(), Qt::LeftButton, 0},
    };
    for (const Case &c : cases) {
        Click(dlg.get(), c.button, c.at);
        EXPECT_EQ(dlg->CurrentPage(), c.page) << c.at.x() << "," << c.at.y();
        for (int n : {0, 40, 63, 64, 100, 127}) {
            // Blocks 0 to 63 belong to page 0 and 64 to 127 to page 1.
            const bool shown = n / 64 == c.page;
            EXPECT_EQ(dlg->GetDlgItem(BlockField(n))->isVisible(), shown) << n;
            EXPECT_EQ(dlg->GetDlgItem(BlockLabel(n))->isVisible(), shown) << n;
        }
        // The column headers stay on view on both pages.
        for (int col = 0; col < 4; ++col) EXPECT_TRUE(dlg->GetDlgItem(ColumnHeader(col))->isVisible());
    }
}

TEST_F(Srix4kTest, TheTabOfThePageOnViewRedrawsNothing) {
    dlg->show();
    // Paint events queued by show are handled before the counter is installed, so they are not
    // counted.
    QCoreApplication::processEvents();
    PaintCounter counter;
    dlg->installEventFilter(&counter);
    const GridGeometry grid = dlg->Geometry();
    Click(dlg.get(), Qt::LeftButton, grid.TabRect(0).center());
    QCoreApplication::processEvents();
    // A press on the tab of the page already on view queues no repaint.
    EXPECT_EQ(counter.paints, 0);
    EXPECT_EQ(dlg->CurrentPage(), 0);
    Click(dlg.get(), Qt::LeftButton, grid.TabRect(1).center());
    QCoreApplication::processEvents();
    // Turning to page 1 has to repaint the panel.
    EXPECT_GT(counter.paints, 0);
    dlg->removeEventFilter(&counter);
}

TEST_F(Srix4kTest, HiddenFieldsKeepWhatTheyHoldAndReadFillsBothPages) {
    // Block 100 is on page 1 while page 0 is on view, and the read must still replace what was
    // typed there.
    Type(BlockField(100), "01020304");
    dlg->Click(kRead);
    EXPECT_EQ(dlg->CurrentPage(), 0);
    // After the read, the hidden block holds the card's data, not "01020304".
    EXPECT_EQ(Text(BlockField(100)), card.Block(100));
    EXPECT_EQ(Text(BlockField(127)), card.Block(127));
}

TEST_F(Srix4kTest, WritingABlockOfTheHiddenPageUsesItsField) {
    Type(BlockField(100), "CAFEBABE");
    // Choosing block 100 in the list does not turn the page, which the next assert checks.
    Choose(kBlockList, 100);
    ASSERT_EQ(dlg->CurrentPage(), 0);
    dlg->Click(kWrite);
    ASSERT_EQ(card.writes.size(), 1u);
    EXPECT_EQ(card.writes[0].first, 100);
    // The hex text "CAFEBABE" goes to the card as four bytes in the order typed.
    EXPECT_EQ(card.writes[0].second, (std::vector<unsigned char>{0xCA, 0xFE, 0xBA, 0xBE}));
    EXPECT_EQ(ArgsOf("rf_srix4k_writeblock"), (Args{0, 100}));
}

TEST_F(Srix4kTest, ReadUidShowsEveryByteAnswered) {
    struct Case {
        std::vector<unsigned char> uid;
        int status;
        QString shown;
        QString hint;
    };
    // The length the driver reports decides how many bytes are shown: 8 bytes give 16 digits and 7
    // give 14, while status 0Eh leaves the field as "99" and shows the error hint for the driver
    // entry.
    const Case cases[] = {
        {{0xD0, 0x02, 0x1A, 0x11, 0x22, 0x33, 0x44, 0x55}, 0, "D0021A1122334455", Msg(MsgId::UidRead)},
        {{1, 2, 3, 4, 5, 6, 7}, 0, "01020304050607", Msg(MsgId::UidRead)},
        {{1, 2}, 0x0E, "99", ErrorHint(0x0E, "rf_srix4k_getuid")},
    };
    for (const Case &c : cases) {
        // The field is reset before each case, so the failing case can show that it is left
        // unchanged.
        Type(kUid, "99");
        // Clearing the call record lets names() see only this click's calls.
        drv.clearCalls();
        // The stub copies the case's bytes, reports their count as the length and returns the
        // case's status.
        drv.on<&CReaderDriver::rf_srix4k_getuid>([&](int, unsigned char *uid, unsigned char *len) {
            std::copy(c.uid.begin(), c.uid.end(), uid);
            *len = static_cast<unsigned char>(c.uid.size());
            return c.status;
        });
        dlg->Click(kReadUid);
        EXPECT_EQ(drv.names(), Names{"rf_srix4k_getuid"});
        EXPECT_EQ(Text(kUid), c.shown);
        EXPECT_EQ(sink.hint, c.hint);
    }
}

// With the port closed, the click makes no driver call and leaves the field as typed; only the
// hint changes.
TEST_F(Srix4kTest, ReadUidWithThePortClosedReportsOnly) {
    SetPortOpen(false);
    Type(kUid, "99");
    dlg->Click(kReadUid);
    EXPECT_TRUE(drv.calls.empty());
    EXPECT_EQ(Text(kUid), "99");
    EXPECT_EQ(sink.hint, "Error: 端口未打开");
}

} // namespace
