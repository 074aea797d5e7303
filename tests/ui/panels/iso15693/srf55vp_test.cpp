// The SRF55V02P and SRF55V10P panel on a scripted driver: the geometry by
// size flag, inventory into the UID slots, reading the whole memory,
// writing the edited blocks with their read-back check, and the pages.
#include "../iso14443a/PanelFixture.h"
#include "support/TestContext.h"
#include "support/HexViewTyping.h"
#include "ui/panels/iso15693/T156_Srf55vpIds.h"
#include "ui/panels/iso15693/CSrf55vpDlg.h"
#include "ui/panels/iso15693/MemoryPages.h"
#include "ui/shell/CHexView.h"
#include "ui/shell/Messages.h"
#include "ui/shell/PartialWrite.h"

#include <QScrollBar>

#include <algorithm>
#include <map>
#include <set>

using namespace testing_support;

namespace {

using namespace ids::srf55vp;

// The false passed to CSrf55vpDlg picks the small label: the tests below expect 32 blocks in two
// pages, where true gives 128 blocks in eight.
struct Srf02Dlg : CSrf55vpDlg {
    Srf02Dlg() : CSrf55vpDlg(false) {}
};
struct Srf10Dlg : CSrf55vpDlg {
    Srf10Dlg() : CSrf55vpDlg(true) {}
};

// A UID as the slots show it: most significant byte first, as labels print it.
QString MsbFirst(std::vector<unsigned char> uid) {
    // The UID is taken by value, so reversing it leaves the caller's vector alone; kUidA comes out
    // with E0 first and 11 last.
    std::reverse(uid.begin(), uid.end());
    return HexOf(uid);
}

// These UIDs are stored least significant byte first, the order the driver calls pass them, which
// is why slot text is compared through MsbFirst.
const std::vector<unsigned char> kUidA{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0xE0};
const std::vector<unsigned char> kUidB{0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xE0};

// A label behind the scripted driver: 128 blocks of 8 bytes, an inventory
// answer, and faults to inject.
class Srf55Label {
public:
    explicit Srf55Label(ScriptedDriver &drv) {
        // The pattern i * 7 + 1, kept to one byte, gives each byte a value that differs from its
        // neighbours: byte 0 is 0x01, byte 1 is 0x08, byte 37 is 260 & 0xFF = 0x04. A block read
        // from the wrong place or left unwritten therefore shows up.
        for (int i = 0; i < 1024; ++i) memory[i] = static_cast<unsigned char>(i * 7 + 1);
        drv.on<&CReaderDriver::ISO15693_Inventorys>([this](int, unsigned char *data, unsigned char *len) {
            // The reply is the raw record bytes, and the length is their byte count, not a number
            // of labels.
            std::copy(inventory.begin(), inventory.end(), data);
            *len = static_cast<unsigned char>(inventory.size());
            return 0;
        });
        drv.on<&CReaderDriver::Srf55vp_Read>(
            [this](int, const unsigned char *uid, unsigned char b, unsigned char *data, unsigned char *len) {
                // Each call records the UID it was given, so tests can check which slot the panel
                // addressed.
                uids.emplace_back(uid, uid + 8);
                // The failing block returns before data is filled, so the panel gets an error
                // status and no bytes.
                if (b == failingRead) return 0x31;
                std::copy(memory + 8 * b, memory + 8 * b + 8, data);
                *len = 8;
                return 0;
            });
        drv.on<&CReaderDriver::Srf55vp_Write_Reread>([this](int, const unsigned char *uid, unsigned char b,
                                                            const unsigned char *data, unsigned char *back,
                                                            unsigned char *len) {
            // The UID, the entry length and the block number are recorded before the lock check,
            // so refused blocks still appear in written.
            uids.emplace_back(uid, uid + 8);
            lengthsOnEntry.push_back(*len);
            written.push_back(b);
            // A locked block keeps its old bytes in memory.
            if (locked.count(b)) return 0x08; // the label's error answer
            std::copy(data, data + 8, memory + 8 * b);
            // Memory is already changed when writeStatus is returned, so a driver error here
            // leaves the label altered.
            if (writeStatus) return writeStatus;
            std::copy(memory + 8 * b, memory + 8 * b + 8, back);
            // Only the returned copy gets its bit flipped; memory keeps what the panel sent, so
            // the read-back alone disagrees.
            if (corruptReadBack.count(b)) back[corruptReadBack[b]] ^= 0x01;
            *len = readBackLength;
            return 0;
        });
    }
    // Each label becomes a 0x00 byte followed by its 8 UID bytes, 9 bytes per record; two labels
    // make 18 bytes.
    void Inventory(std::initializer_list<std::vector<unsigned char>> labels) {
        inventory.clear();
        for (const auto &uid : labels) {
            inventory.push_back(0x00);
            inventory.insert(inventory.end(), uid.begin(), uid.end());
        }
    }
    // The first 8 * blocks bytes are returned; 32 blocks give the 256 bytes the small label's view
    // holds.
    QByteArray Memory(int blocks) const { return QByteArray(reinterpret_cast<const char *>(memory), 8 * blocks); }

    unsigned char memory[1024];
    std::vector<unsigned char> inventory;
    // -1 never matches, because the block number is an unsigned char, 0 to 255, so no read fails
    // until a test sets a block.
    int failingRead = -1;
    int writeStatus = 0;
    unsigned char readBackLength = 8;
    std::map<int, int> corruptReadBack; // block -> byte whose read-back differs
    std::set<int> locked;               // blocks whose writes the label refuses
    std::vector<std::vector<unsigned char>> uids;
    std::vector<int> lengthsOnEntry;
    std::vector<int> written;
};

// label is built from the fixture's drv, which the base class has already constructed, so the
// handlers are in place before any click in a test.
template <class Dlg>
class Srf55Fixture : public PanelFixture<Dlg> {
protected:
    CHexView &View() { return *this->dlg->template Item<CHexView>(kMemoryView); }
    QScrollBar &Bar() { return *this->dlg->template Item<QScrollBar>(kPageScroll); }
    // The view's text is parsed back from hex, and QByteArray::fromHex skips the separators, so
    // the result is the bytes the view shows.
    QByteArray ViewBytes() { return QByteArray::fromHex(View().Image().Text().toLatin1()); }
    // kUidA lands in slot 0 and kUidB in slot 1; the driver calls and the recorded UIDs are then
    // cleared, so later checks see only the read or write under test.
    void InventoryTwo() {
        label.Inventory({kUidA, kUidB});
        this->dlg->Click(kInventory);
        this->drv.clearCalls();
        label.uids.clear();
    }
    Srf55Label label{this->drv};
};
using Srf02Test = Srf55Fixture<Srf02Dlg>;
using Srf10Test = Srf55Fixture<Srf10Dlg>;

TEST_F(Srf02Test, StartsWithTwoPagesOfZerosAndTheFirstSlotAddressed) {
    // 256 zero bytes are two pages of 16 rows of 8 bytes, which matches the bar's range of 0 to 1.
    EXPECT_EQ(ViewBytes(), QByteArray(256, '\0'));
    EXPECT_EQ(Bar().minimum(), 0);
    EXPECT_EQ(Bar().maximum(), 1);
    EXPECT_TRUE(dlg->IsChecked(kUidRadios[0]));
    for (int id : kUidSlots) {
        EXPECT_TRUE(dlg->Hex(id)->isReadOnly());
        EXPECT_EQ(dlg->Hex(id)->GetByteLimit(), 8);
    }
    for (int id : kByteColumn) {
        EXPECT_TRUE(dlg->GetDlgItem(id)->isHidden()) << id;
        EXPECT_EQ(dlg->Hex(id)->GetByteLimit(), 1);
    }
    // The scrollable height must leave at least 50 pixels below the memory view.
    EXPECT_GE(dlg->ScrollHeight(), View().geometry().bottom() + 1 + 50);
    // The card image entries below the panel's frame can be scrolled to.
    EXPECT_GT(dlg->ScrollHeight(), dlg->GetDlgItem(CCardPanel::kSaveImageButton)->geometry().bottom());
    for (int id : {kInventory, kRead, kWrite}) EXPECT_FALSE(Text(id).isEmpty());
    EXPECT_EQ(Text(kInventory), "寻卡");
}

TEST_F(Srf10Test, TheLargeLabelHasEightPagesOfZeros) {
    EXPECT_EQ(ViewBytes(), QByteArray(1024, '\0'));
    EXPECT_EQ(Bar().maximum(), 7);
}

TEST(Srf55BlockLabelTest, RowsAreNumberedByBlockInHex) {
    const struct {
        int page, row;
        const char *label;
    } cases[] = {{0, 0, "00"}, {0, 15, "0F"}, {1, 0, "10"}, {1, 15, "1F"}, {7, 15, "7F"}};
    // The label is page * 16 + row in two upper-case hex digits: page 7, row 15 gives 127, which
    // is 7F.
    for (const auto &c : cases) EXPECT_EQ(memory_pages::BlockLabel(c.page, c.row), c.label);
}

TEST_F(Srf02Test, InventoryFillsUpToFourSlotsInOrder) {
    const std::vector<unsigned char> uids[] = {kUidA, kUidB, {1, 2, 3, 4, 5, 6, 7, 8}, {8, 7, 6, 5, 4, 3, 2, 1},
                                               {9, 9, 9, 9, 9, 9, 9, 9}};
    label.Inventory({uids[0], uids[1], uids[2], uids[3], uids[4]});
    // Five records make 45 bytes; the extra byte makes 46, a tail shorter than a record, and the
    // hint still counts only 5 labels.
    label.inventory.push_back(0x55); // a trailing part of a record
    dlg->Click(kInventory);
    EXPECT_EQ(drv.names(), (Names{"rf_init_type", "ISO15693_Inventorys"}));
    EXPECT_EQ(ArgsOf("rf_init_type"), (Args{0, 0x31}));
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Text(kUidSlots[k]), MsbFirst(uids[k])) << k;
    // The fifth label is told about, not dropped silently.
    EXPECT_EQ(sink.hint, Msg(MsgId::InventoryDone) + " " + Msg(MsgId::MoreLabelsThanSlots).arg(5).arg(4));

    // A later inventory with one label empties the other slots.
    dlg->CheckDlgButton(kUidRadios[0], false);
    // Slot 2 stays addressed after the next inventory even though that inventory leaves it empty.
    dlg->CheckDlgButton(kUidRadios[2], true);
    label.Inventory({kUidB});
    dlg->Click(kInventory);
    EXPECT_EQ(Text(kUidSlots[0]), MsbFirst(kUidB));
    for (int k = 1; k < 4; ++k) EXPECT_EQ(Text(kUidSlots[k]), "") << k;
    EXPECT_TRUE(dlg->IsChecked(kUidRadios[2]));
}

TEST_F(Srf02Test, AFailedProtocolChoiceLeavesTheSlots) {
    InventoryTwo();
    drv.setStatus("rf_init_type", 0x12);
    // With rf_init_type failing, ISO15693_Inventorys is never called, and the slots keep the UIDs
    // from the earlier inventory.
    dlg->Click(kInventory);
    EXPECT_EQ(drv.names(), (Names{"rf_init_type"}));
    EXPECT_EQ(Text(kUidSlots[0]), MsbFirst(kUidA));
    EXPECT_EQ(sink.hint, ErrorHint(0x12, "rf_init_type"));
}

TEST_F(Srf02Test, ReadAndWriteRefuseAnAddressedSlotWithoutAWholeUid) {
    // Without an inventory slot 0 is empty, so both buttons stop at the UID check and the driver
    // is never called.
    dlg->CheckDlgButton(kUidRadios[0], true);
    for (int button : {kRead, kWrite}) {
        host.clear();
        dlg->Click(button);
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, Msg(MsgId::UidLength));
        EXPECT_EQ(host.boxes[0].caption, "Error");
        EXPECT_EQ(host.boxes[0].style, unsigned(platform::MB_ICONERROR));
        EXPECT_TRUE(drv.calls.empty());
    }
}

TEST_F(Srf02Test, PortClosedRefusesEveryButton) {
    SetPortOpen(false);
    for (int button : {kInventory, kRead, kWrite}) {
        dlg->Click(button);
        EXPECT_TRUE(drv.calls.empty()) << button;
        EXPECT_EQ(sink.hint, "Error: " + Msg(MsgId::PortNotOpen)) << button;
    }
}

TEST_F(Srf02Test, ReadFillsTheViewFromTheAddressedLabelWithOneLogLine) {
    InventoryTwo();
    dlg->Click(kUidRadios[1]);
    dlg->Click(kRead);
    // The small label is read as blocks 0 to 31, and every call carries the UID of slot 1; the
    // whole read writes a single log line and shows the wait cursor once.
    EXPECT_EQ(drv.names(), Repeat("Srf55vp_Read", 32));
    for (int b = 0; b < 32; ++b) EXPECT_EQ(ArgsOf("Srf55vp_Read", b), (Args{0, b}));
    for (const auto &uid : label.uids) EXPECT_EQ(uid, kUidB);
    EXPECT_EQ(ViewBytes(), label.Memory(32));
    EXPECT_EQ(sink.log, (std::vector<std::pair<QString, int>>{{"Srf55vp_Read", 0}}));
    EXPECT_EQ(sink.hint, Msg(MsgId::SrfRead));
    EXPECT_EQ(host.waitCursorsShown, 1);
    EXPECT_EQ(host.waitDepth, 0);
}

TEST_F(Srf10Test, ReadOfTheLargeLabelTakesAllBlocks) {
    InventoryTwo();
    dlg->Click(kRead);
    EXPECT_EQ(drv.names(), Repeat("Srf55vp_Read", 128));
    EXPECT_EQ(ViewBytes(), label.Memory(128));
}

TEST_F(Srf02Test, AFailedReadZeroesTheWholeView) {
    InventoryTwo();
    dlg->Click(kRead);
    label.failingRead = 20;
    dlg->Click(kRead);
    // The first read makes 32 calls; the second stops after block 20, which is 21 calls (0 to 20),
    // 53 in all. What it had read is thrown away, not shown in part.
    EXPECT_EQ(drv.names().size(), 32u + 21u);
    EXPECT_EQ(ViewBytes(), QByteArray(256, '\0'));
    EXPECT_TRUE(sink.log.empty());
    EXPECT_EQ(sink.hint, ErrorHint(0x31, "Srf55vp_Read"));
    EXPECT_EQ(host.waitDepth, 0);
    // The zeroed view has no edits to write.
    drv.clearCalls();
    dlg->Click(kWrite);
    // The zeroed view counts as unedited, so Write has nothing to send.
    EXPECT_TRUE(drv.calls.empty());
}

TEST_F(Srf02Test, WriteWritesEveryBlockFromTheFirstToTheLastEdited) {
    InventoryTwo();
    dlg->Click(kRead);
    drv.clearCalls();
    TypeAt(View(), 3 * 8 + 2, "AB");
    TypeAt(View(), 5 * 8 + 7, "CD");
    QByteArray expected = label.Memory(32);
    expected[3 * 8 + 2] = char(0xAB);
    expected[5 * 8 + 7] = char(0xCD);
    dlg->Click(kWrite);
    // The edits sit in blocks 3 and 5, so the unedited block 4 between them is written too, each
    // call starting with a length of 8.
    EXPECT_EQ(label.written, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(label.lengthsOnEntry, (std::vector<int>{8, 8, 8}));
    for (const auto &uid : label.uids) EXPECT_EQ(uid, kUidA);
    EXPECT_EQ(label.Memory(32), expected);
    EXPECT_EQ(sink.logNames(), QStringList(3, "Srf55vp_Write_Reread"));
    EXPECT_EQ(sink.hint, Msg(MsgId::SrfWriteReread));
}

TEST_F(Srf02Test, AReadBackThatDiffersStopsTheWriteWithStatusOne) {
    struct Case {
        int corruptBlock;
        unsigned char readBackLength;
        int driverStatus;
        int reported;
    };
    // The cases are: byte 3 of block 4's read-back differs; block 3's read-back is 7 bytes long;
    // the driver returns 0x1F. The first two report 1 and the third passes the driver's status
    // through.
    const Case cases[] = {{4, 8, 0, 1}, {-1, 7, 0, 1}, {-1, 8, 0x1F, 0x1F}};
    for (const Case &c : cases) {
        InventoryTwo();
        dlg->Click(kRead);
        label.written.clear();
        label.corruptReadBack.clear();
        if (c.corruptBlock >= 0) label.corruptReadBack[c.corruptBlock] = 3;
        label.readBackLength = c.readBackLength;
        label.writeStatus = c.driverStatus;
        TypeAt(View(), 3 * 8, "01");
        TypeAt(View(), 5 * 8, "02");
        dlg->Click(kWrite);
        // A corrupt block 4 means block 3 got through before the stop, while a short read-back or
        // a driver error fails on block 3 itself.
        const std::vector<int> stoppedAt = c.corruptBlock >= 0 ? std::vector<int>{3, 4} : std::vector<int>{3};
        EXPECT_EQ(label.written, stoppedAt);
        EXPECT_EQ(sink.log.back(), (std::pair<QString, int>{"Srf55vp_Write_Reread", c.reported}));
        // Once a block reached the label, the outcome says which did and which did not.
        EXPECT_EQ(sink.hint, c.corruptBlock >= 0 ? "Error: " + PartialWriteText("03h", "04h-05h")
                                                 : ErrorHint(c.reported, "Srf55vp_Write_Reread"));
        // The fixture lives through all three cases, so the faults are reset before the next one
        // runs.
        label.writeStatus = 0;
        label.readBackLength = 8;
    }
}

// A label refuses a write of a block it keeps locked (the maker locks the
// first three blocks; the operator may lock others): the write leaves those
// blocks as they are, writes the others, and says which were not written
// and why; never success. What reached the label is the panel's again,
// what the label refused stays changed.
TEST_F(Srf02Test, BlocksTheLabelKeepsLockedAreLeftAndNamedInTheOutcome) {
    InventoryTwo();
    dlg->Click(kRead);
    label.written.clear();
    // Block 0 is locked but lies outside the edited range, so it is never attempted; the writes
    // run from block 1 to block 10.
    label.locked = {0, 1, 2, 9};
    const QByteArray before = label.Memory(32);
    for (int block : {1, 4, 9, 10}) TypeAt(View(), block * 8 + 1, "5A");
    sink.log.clear();
    dlg->Click(kWrite);
    EXPECT_EQ(label.written, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // The blocks written, 3 to 8 and 0A, are grouped into ranges, and the refused ones, 01h to 02h
    // and 09h, are named separately.
    EXPECT_EQ(sink.hint, "Error: " + PartialWriteText("03h-08h, 0Ah", Msg(MsgId::SrfBlocksLocked).arg("01h-02h, 09h")));
    ASSERT_EQ(sink.log.size(), 10u);
    // The log has one entry per block from 1 to 10, so block b is at index b - 1.
    for (int block : {1, 2, 9}) EXPECT_EQ(sink.log[static_cast<std::size_t>(block - 1)].second, 0x08) << block;
    const QByteArray after = label.Memory(32);
    for (int block : {1, 9}) EXPECT_EQ(after.mid(block * 8, 8), before.mid(block * 8, 8)) << block;
    for (int block : {4, 10}) EXPECT_EQ(after[block * 8 + 1], char(0x5A)) << block;
    const CCardMemory &memory = *dlg->CardMemories().front().memory;
    for (int block = 0; block < 32; ++block) {
        bool changed = false;
        for (std::size_t i = 0; i < 8; ++i) changed = changed || memory.changed(static_cast<std::size_t>(block) * 8 + i);
        // Only the edited blocks the label refused, 1 and 9, are still marked changed; block 2 was
        // refused but never edited.
        EXPECT_EQ(changed, block == 1 || block == 9) << block;
    }
}

// Without edits there is nothing to write; an edit made before a page
// change is still written: turning the page drops nothing.
TEST_F(Srf02Test, WithoutEditsThereIsNothingToWriteAndAPageChangeKeepsTheEdits) {
    InventoryTwo();
    // No Read has been done, so nothing has been edited and Write sends nothing.
    dlg->Click(kWrite);
    EXPECT_TRUE(drv.calls.empty());
    EXPECT_EQ(sink.hint, "Error: " + Msg(MsgId::NoChangedDataAgain));

    dlg->Click(kRead);
    TypeAt(View(), 0, "FF");
    // The edit to block 0 on page 0 survives moving to page 1 and is the only block written.
    Bar().setValue(1);
    sink.hint.clear();
    drv.clearCalls();
    dlg->Click(kWrite);
    EXPECT_EQ(drv.names(), Names{"Srf55vp_Write_Reread"});
    EXPECT_EQ(label.written, (std::vector<int>{0}));
}

TEST_F(Srf02Test, ThePageBarShowsTheSecondPageAndStopsAtItsEnds) {
    InventoryTwo();
    dlg->Click(kRead);
    Bar().triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(View().GetPage(), 1);
    // Page 1 starts at block 16, byte 128, so the view's text must begin with those two bytes.
    EXPECT_TRUE(View().toPlainText().simplified().startsWith(QString::fromLatin1(label.Memory(32).mid(16 * 8, 2).toHex(' ').toUpper())));
    // At the maximum a further step is ignored, so the bar and the view both stay on page 1.
    Bar().triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Bar().value(), 1);
    EXPECT_EQ(View().GetPage(), 1);
    // An edit on the second page is written to the block it shows.
    TypeAt(View(), 2 * 8, "EE");
    dlg->Click(kWrite);
    // Byte 16 on page 1 is row 2 of that page, block 16 + 2 = 18.
    EXPECT_EQ(label.written, (std::vector<int>{18}));
    Bar().triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(View().GetPage(), 0);
}

} // namespace
