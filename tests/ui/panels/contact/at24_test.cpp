// The AT24Cxx panel on a scripted driver holding a card image: every card
// size read whole, the pages of the view and their labels, writes cut from
// the first edited byte, and the failures that leave the view alone.
#include "support/HexViewRows.h"
#include "support/HexViewTyping.h"
#include "ui/panels/contact/T150_At24Ids.h"
#include "support/PortState.h"
#include "support/RecordingHost.h"
#include "support/RecordingSink.h"
#include "support/ScriptedDriver.h"
#include "ui/panels/contact/At24Logic.h"
#include "ui/panels/contact/CAt24Dlg.h"
#include "ui/shell/CHexView.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ShellContext.h"

#include <QScrollBar>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace testing_support;
using namespace ids::at24;

namespace {

using Names = std::vector<std::string>;
using Args = std::vector<long long>;

// One card size as the panel sees it: its card code, its size in bytes, the rows on one page and
// the page count. Pages come from 16 bytes per row, so AT24C04 has 512 / (16 * 16) = 2 pages and
// AT24C01 has 128 / (8 * 16) = 1.
struct Size {
    int code;
    const char *name;
    int capacity;
    int rows;
    int pages;
};
// The sizes of the datasheets: AT24C01 128 bytes up to AT24C64 8 KiB.
const Size kSizes[] = {
    {13, "AT24C01", 128, 8, 1},    {14, "AT24C02", 256, 16, 1},   {15, "AT24C04", 512, 16, 2},
    {16, "AT24C08", 1024, 16, 4},  {17, "AT24C16", 2048, 16, 8},  {18, "AT24C32", 4096, 16, 16},
    {19, "AT24C64", 8192, 16, 32},
};

// Each test runs the panel on a scripted driver whose AT24 calls are served from `card`, a byte
// image of the inserted card, so reads and writes can be checked against real contents.
class At24Panel : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::TestContext().SetLanguage(0);
        SetPortOpen(true);
        // A request that runs past the image end returns status 0x10 and leaves `data` untouched.
        // For example, address 0x1F80 with length 128 still fits the 8192-byte AT24C64.
        drv.on<&CReaderDriver::AT24_read>([this](int, int address, int length, unsigned char *data) {
            if (address < 0 || address + length > card.size()) return 0x10;
            std::memcpy(data, card.constData() + address, length);
            return 0;
        });
        // Each accepted chunk is recorded in `written` before it is copied into the image, so a
        // test can check both what was sent and what the card now holds.
        drv.on<&CReaderDriver::AT24_write>([this](int, int address, int length, const unsigned char *data) {
            if (address < 0 || address + length > card.size()) return 0x10;
            written.emplace_back(reinterpret_cast<const char *>(data), length);
            std::memcpy(card.data() + address, data, length);
            return 0;
        });
    }
    // The panel is destroyed while the port is still open, and only then is the port closed.
    void TearDown() override {
        dlg.reset();
        SetPortOpen(false);
    }
    // The image is filled with a pattern seeded by the code, so it differs from the zeroed view
    // until a read. Calls made while the panel is created are cleared, so every test counts from
    // zero.
    void Make(int code) {
        card = Pattern(at24::GeometryOf(code)->capacity, code);
        dlg = std::make_unique<CAt24Dlg>(code);
        ASSERT_TRUE(dlg->Create(testing_support::TestContext()));
        drv.clearCalls();
    }
    CHexView &View() { return *dlg->Item<CHexView>(kHexView); }
    QScrollBar &Bar() { return *dlg->Item<QScrollBar>(kPageBar); }
    // Returns the arguments of the nth call with this name, counting only calls with that name. It
    // returns an empty list when there are fewer such calls.
    Args ArgsOf(const std::string &name, int n = 0) const {
        for (const auto &c : drv.calls)
            if (c.name == name && n-- == 0) return c.args;
        return {};
    }

    RecordingHost host;
    RecordingSink sink;
    ScriptedDriver drv;
    QByteArray card;
    std::vector<QByteArray> written;
    std::unique_ptr<CAt24Dlg> dlg;
};

// A new panel shows zeros even though the card holds a pattern, so creating it reads nothing. A
// read opens the card and then fetches capacity / 128 chunks: AT24C64 makes 64 reads at addresses
// 0, 128, ..., 8064. The page bar is hidden only for one-page cards.
TEST_F(At24Panel, EverySizeStartsZeroedWithItsPagesAndReadsTheWholeCardIn128ByteChunks) {
    for (const Size &s : kSizes) {
        SCOPED_TRACE(s.name);
        Make(s.code);
        EXPECT_EQ(ViewBytes(View()), QByteArray(s.capacity, '\0'));
        EXPECT_EQ(View().Image().RowsPerPage(), s.rows);
        EXPECT_EQ(View().GetPageCount(), s.pages);
        EXPECT_EQ(Bar().isHidden(), s.pages == 1);
        if (s.pages > 1) {
            EXPECT_EQ(Bar().minimum(), 0);
            EXPECT_EQ(Bar().maximum(), s.pages - 1);
        }

        dlg->Click(kReadCard);
        EXPECT_EQ(sink.hint, Msg(MsgId::Ok));
        Names expected{"OpenCard"};
        expected.insert(expected.end(), s.capacity / 128, "AT24_read");
        ASSERT_EQ(drv.names(), expected);
        for (int k = 0; k < s.capacity / 128; ++k) EXPECT_EQ(ArgsOf("AT24_read", k), (Args{0, 128 * k, 128}));
        EXPECT_EQ(ViewBytes(View()), card);
        // The sink's log is expected to hold one entry per driver call, OpenCard included.
        EXPECT_EQ(sink.logNames().size(), static_cast<qsizetype>(expected.size())) << "every call is logged";
    }
}

// The buttons, view and page bar form one group. The centre of its bounding box must lie within a
// pixel of 70 px left of the dialog centre, and the scroll height must leave at least 50 px below
// the page bar.
TEST_F(At24Panel, TheGroupSitsSeventyPixelsLeftOfCentreAndTheSmallestCardTakesHalfTheHeight) {
    Make(14);
    const int fullHeight = View().height();
    QRect group;
    for (int id : {kReadCard, kWriteCard, kHexView, kPageBar}) group |= dlg->GetDlgItem(id)->geometry();
    EXPECT_NEAR(group.center().x(), dlg->width() / 2 - 70, 1);
    EXPECT_GE(dlg->ScrollHeight(), Bar().geometry().bottom() + 1 + 50);
    // The card image entries below the group can be scrolled to.
    EXPECT_GT(dlg->ScrollHeight(), dlg->GetDlgItem(CCardPanel::kSaveImageButton)->geometry().bottom());
    // AT24C01 shows 8 rows instead of 16, so its view and page bar are half as tall.
    Make(13);
    EXPECT_EQ(View().height(), fullHeight / 2);
    EXPECT_EQ(Bar().height(), fullHeight / 2);
}

// The first 16 labels are the column headers 00 to 0F, followed by one address label for each
// visible row. One page holds 256 bytes, so page 1 of AT24C04 starts at 0x100 and page 31 of
// AT24C64 starts at 31 * 256 = 0x1F00.
TEST_F(At24Panel, ColumnAndRowLabelsFollowThePage) {
    struct Case {
        int code;
        int page;
        QString first, last;
    };
    const Case cases[] = {
        {13, 0, "0000", "0070"},
        {14, 0, "0000", "00F0"},
        {15, 1, "0100", "01F0"},
        {19, 31, "1F00", "1FF0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        Make(c.code);
        if (c.page > 0) Bar().setValue(c.page);
        dlg->show(); // the view lays its rows out once it is on screen
        QApplication::processEvents();
        const HexViewLabelLayout layout = dlg->LabelLayout();
        const std::vector<HexViewLabel> labels = HexViewLabels(layout);
        const int rows = at24::GeometryOf(c.code)->visibleRows;
        ASSERT_EQ(labels.size(), static_cast<size_t>(16 + rows));
        EXPECT_EQ(labels[0].text, "00");
        EXPECT_EQ(labels[15].text, "0F");
        EXPECT_EQ(labels[16].text, c.first);
        EXPECT_EQ(labels.back().text, c.last);
        const QRect view = View().geometry();
        // Columns split the view width less 9 px into 16 parts. Header labels are 20 px tall and
        // sit just above the view, each 3 px plus one column width further right. Row labels are
        // 40 px wide and end at the view's left edge.
        const int columnWidth = (view.width() - 9) / 16;
        EXPECT_EQ(labels[1].rect, QRect(view.left() + 3 + columnWidth, view.top() - 20, columnWidth, 20));
        EXPECT_EQ(labels[17].rect.left(), view.left() - 40);
        EXPECT_EQ(labels[17].rect.width(), 40);
        // The middle of row 1, mapped into dialog coordinates, must fall inside the label for that
        // row.
        const int rowMiddle = View().viewport()->mapTo(dlg.get(), PointOnRow(View(), 1)).y();
        EXPECT_TRUE(labels[17].rect.top() <= rowMiddle && rowMiddle <= labels[17].rect.bottom()) << "on its row";
    }
}

// Typing "ABCD" at 0x7F edits bytes 0x7F and 0x80. These lie on both sides of the 128-byte read
// boundary, yet they go out as one write of 2 bytes at 0x7F.
TEST_F(At24Panel, WritesStartAtTheFirstEditedByteNotAtChunkBoundaries) {
    Make(14);
    dlg->Click(kReadCard);
    TypeAt(View(), 0x7F, "ABCD");
    drv.clearCalls();
    dlg->Click(kWriteCard);
    EXPECT_EQ(sink.hint, Msg(MsgId::Ok));
    ASSERT_EQ(drv.names(), (Names{"OpenCard", "AT24_write"}));
    EXPECT_EQ(ArgsOf("AT24_write"), (Args{0, 0x7F, 2}));
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0], QByteArray::fromHex("ABCD"));
    EXPECT_EQ(card.mid(0x7F, 2), QByteArray::fromHex("ABCD"));

    // A successful write clears the edited range, so writing again finds nothing and calls no
    // driver function.
    drv.clearCalls();
    dlg->Click(kWriteCard);
    EXPECT_EQ(sink.hint, "Error: " + Msg(MsgId::NoChangedData)) << "the range was cleared";
    EXPECT_TRUE(drv.calls.empty());
}

// A full 256-byte page of edits on AT24C04 is sent as two 128-byte writes at 0 and 128.
TEST_F(At24Panel, AWholeEditedPageGoesOutInChunksOf128Bytes) {
    Make(15);
    const QByteArray page = Pattern(256, 0x55);
    TypeAt(View(), 0, QString::fromLatin1(page.toHex()));
    dlg->Click(kWriteCard);
    ASSERT_EQ(drv.names(), (Names{"OpenCard", "AT24_write", "AT24_write"}));
    EXPECT_EQ(ArgsOf("AT24_write", 0), (Args{0, 0, 128}));
    EXPECT_EQ(ArgsOf("AT24_write", 1), (Args{0, 128, 128}));
    EXPECT_EQ(card.left(256), page);
}

// Each chunk is given as its card address, its offset into the edited bytes and its length. For
// example, 300 bytes from 0x10 split as 128 + 128 + 44 at 0x10, 0x90 and 0x110. A count of 0
// yields no chunks.
TEST_F(At24Panel, ChunksOfEditedBytesAreCountedFromTheFirstEditedByte) {
    struct Case {
        int first, count;
        std::vector<at24::WriteChunk> chunks;
    };
    const Case cases[] = {
        {0x7F, 2, {{0x7F, 0, 2}}},
        {0x10, 300, {{0x10, 0, 128}, {0x90, 128, 128}, {0x110, 256, 44}}},
        {0, 128, {{0, 0, 128}}},
        {0, 129, {{0, 0, 128}, {128, 128, 1}}},
        {5, 0, {}},
    };
    for (const Case &c : cases) {
        const auto chunks = at24::WriteChunks(c.first, c.count);
        ASSERT_EQ(chunks.size(), c.chunks.size()) << c.first << "+" << c.count;
        for (size_t i = 0; i < chunks.size(); ++i) {
            EXPECT_EQ(chunks[i].address, c.chunks[i].address);
            EXPECT_EQ(chunks[i].offset, c.chunks[i].offset);
            EXPECT_EQ(chunks[i].length, c.chunks[i].length);
        }
    }
    // Codes outside 13 to 19 have no geometry, so the panel refuses to be created and adds no
    // controls.
    EXPECT_FALSE(at24::GeometryOf(12));
    EXPECT_FALSE(at24::GeometryOf(20));
    for (int code : {12, 20, -1}) {
        CAt24Dlg refused(code);
        EXPECT_FALSE(refused.Create(testing_support::TestContext())) << code << ": no AT24 card, no panel";
        EXPECT_TRUE(refused.ControlIds().empty()) << code;
    }
}

// The check for edits comes before the card is opened. Turning the page drops the edits made on
// the earlier page, so writing afterwards also reports no change.
TEST_F(At24Panel, WithoutEditsOrAfterAPageChangeWriteSaysNoChangeAndCallsNothing) {
    Make(15);
    dlg->Click(kWriteCard);
    EXPECT_EQ(sink.hint, "Error: " + Msg(MsgId::NoChangedData));
    EXPECT_TRUE(drv.calls.empty()) << "not even OpenCard";

    TypeAt(View(), 3, "11");
    Bar().setValue(1);
    EXPECT_EQ(View().GetPage(), 1);
    dlg->Click(kWriteCard);
    EXPECT_EQ(sink.hint, "Error: " + Msg(MsgId::NoChangedData));
    EXPECT_TRUE(drv.calls.empty());
}

TEST_F(At24Panel, AReadFailingOnChunkFiveLeavesTheViewAndItsEditsAsTheyWere) {
    Make(16);
    TypeAt(View(), 2, "EE");
    const QByteArray before = ViewBytes(View());
    int reads = 0;
    // Every read fills its buffer with 0x77, but the sixth call (reads == 5) fails. AT24C08 needs
    // 8 reads, so the failure comes partway through. The view keeps its old bytes and the 0xEE
    // edit, so nothing from the earlier chunks reaches it.
    drv.on<&CReaderDriver::AT24_read>([&](int, int, int, unsigned char *data) {
        std::memset(data, 0x77, 128);
        return reads++ == 5 ? 0x21 : 0;
    });
    dlg->Click(kReadCard);
    // The hint gives the status in hex digits, then the function label and the name of the call
    // that failed.
    EXPECT_EQ(sink.hint, QStringLiteral("Error: 21") + Msg(MsgId::FunctionLabel) + "AT24_read");
    EXPECT_EQ(drv.names().size(), 7u) << "OpenCard and six reads, the sixth failing";
    EXPECT_EQ(ViewBytes(View()), before);
    EXPECT_EQ(View().GetModifiedBytes(), QByteArray::fromHex("EE"));
}

// 200 edited bytes split into 128 + 72. The second write fails with 0x33, but the first chunk has
// already gone out.
TEST_F(At24Panel, AFailedWriteKeepsTheEditsAndEarlierChunksStayWritten) {
    Make(15);
    TypeAt(View(), 0, QString::fromLatin1(Pattern(200, 9).toHex()));
    int writes = 0;
    drv.on<&CReaderDriver::AT24_write>([&](int, int, int, const unsigned char *) { return writes++ == 1 ? 0x33 : 0; });
    dlg->Click(kWriteCard);
    EXPECT_EQ(sink.hint, QStringLiteral("Error: 33") + Msg(MsgId::FunctionLabel) + "AT24_write");
    // After the failure the edits are kept, so a retry sends both chunks of the same range again.
    EXPECT_EQ(View().GetModifiedBytes(), Pattern(200, 9));
    writes = 0;
    drv.setStatus("OpenCard", 0);
    dlg->Click(kWriteCard);
    EXPECT_EQ(writes, 2) << "the same range again";
}

// With the port closed, neither button calls the driver at all, not even OpenCard.
TEST_F(At24Panel, ClosedPortOrFailedPowerUpSendNothingFurther) {
    Make(14);
    SetPortOpen(false);
    dlg->Click(kReadCard);
    EXPECT_EQ(sink.hint, "Error: " + Msg(MsgId::PortNotOpen));
    EXPECT_TRUE(drv.calls.empty());
    TypeAt(View(), 0, "12");
    dlg->Click(kWriteCard);
    EXPECT_EQ(sink.hint, "Error: " + Msg(MsgId::PortNotOpen));
    EXPECT_TRUE(drv.calls.empty());

    SetPortOpen(true);
    // When OpenCard returns 0x02, no AT24 call follows. The hint puts the status text in
    // parentheses after the number.
    drv.setStatus("OpenCard", 0x02);
    for (int button : {kReadCard, kWriteCard}) {
        drv.clearCalls();
        dlg->Click(button);
        EXPECT_EQ(drv.names(), (Names{"OpenCard"}));
        EXPECT_EQ(sink.hint, QStringLiteral("Error: 2 (") + Msg(MsgId::StatusNoReader) + ")" + Msg(MsgId::FunctionLabel) + "OpenCard");
    }
}

// Language 0 gives Chinese captions and language 1 gives English. The language is set back to 0 at
// the end so later tests keep the default.
TEST_F(At24Panel, CaptionsFollowTheLanguage) {
    struct Case {
        int language;
        QString read, write;
    };
    for (const Case &c : {Case{0, "读卡", "写卡"}, Case{1, "Read Card", "Write Card"}}) {
        testing_support::TestContext().SetLanguage(c.language);
        Make(17);
        EXPECT_EQ(dlg->GetDlgItemText(kReadCard), c.read);
        EXPECT_EQ(dlg->GetDlgItemText(kWriteCard), c.write);
    }
    testing_support::TestContext().SetLanguage(0);
}

} // namespace

namespace {

// Each shown line holds 16 bytes at 3 characters each, so 16 * 3 = 48. The last line is left out
// of the length check. AT24C01 must show exactly its 8 rows.
TEST_F(At24Panel, TheBoldViewShowsSixteenBytesPerLine) {
    for (int code : {13, 19}) {
        Make(code);
        const std::vector<int> lines = ShownLineLengths(View());
        ASSERT_GE(lines.size(), code == 13 ? 8u : 16u);
        for (size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i], 48) << code << " line " << i;
        if (code == 13) {
            EXPECT_EQ(lines.size(), 8u) << "the AT24C01 holds eight rows";
        }
    }
}

} // namespace

namespace {

// The address beside each row names the bytes shown on that row, and the
// label sits on the row, however the wheel was turned over the view; the
// page bar is the one thing that scrolls.
TEST_F(At24Panel, TheWheelTurnsPagesAndTheAddressesStayWithTheirRows) {
    // Each wheel notch moves one page, starting from page 0. Turns past either end stop at the
    // bounds: -10 from page 4 gives 0, and +40 from 0 gives 31.
    Make(19);
    dlg->resize(900, 700);
    dlg->show();
    dlg->Click(kReadCard);
    QApplication::processEvents();
    struct Step {
        int notches;
        int page;
    };
    const Step steps[] = {{1, 1}, {1, 2}, {-1, 1}, {3, 4}, {-10, 0}, {40, 31}};
    for (const Step &step : steps) {
        SCOPED_TRACE(step.notches);
        TurnWheel(View(), step.notches);
        QApplication::processEvents();
        EXPECT_EQ(Bar().value(), step.page);
        EXPECT_EQ(View().GetPage(), step.page);
        const std::vector<HexViewLabel> labels = HexViewLabels(dlg->LabelLayout());
        for (int row : {0, 1, 7, 15}) {
            const HexViewLabel &label = labels[16 + row];
            const int shown = ByteShownOnRow(View(), row);
            // Each row label, read as hex, must equal the address of the first byte shown on that
            // row. The label must also contain the row's vertical middle.
            EXPECT_EQ(label.text.toInt(nullptr, 16), shown) << "row " << row;
            const int rowMiddle = View().viewport()->mapTo(dlg.get(), PointOnRow(View(), row)).y();
            EXPECT_TRUE(label.rect.top() <= rowMiddle && rowMiddle <= label.rect.bottom())
                << "row " << row << ": label " << label.rect.top() << ".." << label.rect.bottom() << ", row at "
                << rowMiddle;
        }
    }
    // The view's own vertical scroll bar stays hidden, so only the page bar scrolls.
    EXPECT_FALSE(View().verticalScrollBar()->isVisible()) << "one scroll bar per view";
}

} // namespace
