// The ISO 15693 panel on a scripted driver, for an I.CODE SLI and a Tag_it
// panel: the read ranges and request flags as tables, inventory, system
// information with its Tag_it flag, DSFID and AFI, reading the memory with
// the status column, pages, writing the edited blocks and locking one.
#include "../iso14443a/PanelFixture.h"
#include "support/TestContext.h"
#include "support/HexViewTyping.h"
#include "ui/panels/iso15693/T146_Iso15693Ids.h"
#include "support/PanelCaptions.h"
#include "ui/panels/iso15693/CIso15693Dlg.h"
#include "ui/panels/iso15693/Iso15693Logic.h"
#include "ui/panels/iso15693/MemoryPages.h"
#include "ui/shell/CHexView.h"

#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

using namespace testing_support;

namespace {

using namespace ids::iso15693;
using iso15693::BlockRange;

struct SliDlg : CIso15693Dlg {
    SliDlg() : CIso15693Dlg(true) {}
};
struct TagItDlg : CIso15693Dlg {
    TagItDlg() : CIso15693Dlg(false) {}
};

const std::vector<unsigned char> kUidA{0x98, 0x21, 0x3C, 0x7A, 0x00, 0x01, 0x04, 0xE0};
const std::vector<unsigned char> kUidB{0xD3, 0x06, 0x9C, 0x21, 0x4B, 0x80, 0x07, 0xE0};

TEST(Iso15693LogicTest, ReadRangesByCardKind) {
    const struct {
        bool tagIt;
        std::vector<BlockRange> data, security;
    } cases[] = {
        {true, {{0, 14}, {14, 14}, {28, 14}, {42, 14}, {56, 8}}, {{0, 28}, {28, 28}, {56, 8}}},
        {false, {{0, 14}, {14, 14}}, {{0, 28}}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(iso15693::DataRanges(c.tagIt), c.data) << c.tagIt;
        EXPECT_EQ(iso15693::SecurityRanges(c.tagIt), c.security) << c.tagIt;
    }
}

TEST(Iso15693LogicTest, WriteFlagsAndStatusRows) {
    EXPECT_EQ(iso15693::WriteFlags(true), 6);
    EXPECT_EQ(iso15693::WriteFlags(false), 2);
    const struct {
        bool sli;
        int page, rows;
    } cases[] = {{true, 0, 16}, {true, 1, 12}, {false, 0, 16}, {false, 1, 16}, {false, 3, 16}};
    for (const auto &c : cases) EXPECT_EQ(iso15693::StatusRowsShown(c.sli, c.page), c.rows) << c.sli << c.page;
}

// Only rows that hold one of the label's blocks get a block number: an
// I.CODE SLI's second page ends at block 1Bh, so its last four rows
// (1Ch to 1Fh, blocks it does not have) stay unlabelled.
TEST(Iso15693LogicTest, RowsBeyondTheLastBlockAreNotLabelled) {
    const QRect view(80, 40, 200, 320);
    const int rowHeight = view.height() / memory_pages::kBlocksPerPage;
    QImage picture(400, 400, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    memory_pages::PaintLabels(painter, view, 4, 1, iso15693::StatusRowsShown(true, 1));
    painter.end();
    const auto inked = [&](int row) {
        for (int y = view.top() + row * rowHeight; y < view.top() + (row + 1) * rowHeight; ++y)
            for (int x = 0; x < view.left(); ++x)
                if (picture.pixelColor(x, y) != QColor(Qt::white)) return true;
        return false;
    };
    for (int row = 0; row < memory_pages::kBlocksPerPage; ++row) EXPECT_EQ(inked(row), row < 12) << row;
}

// A label behind the scripted driver: 64 blocks of 4 bytes with a security
// byte each, its system information and an inventory answer.
class ScriptedLabel {
public:
    explicit ScriptedLabel(ScriptedDriver &drv) {
        for (int i = 0; i < 256; ++i) memory[i] = static_cast<unsigned char>(i * 3 + 5);
        for (int b = 0; b < 64; ++b) security[b] = b % 5 == 0 ? 1 : 0;
        drv.on<&CReaderDriver::ISO15693_Inventorys>([this](int, unsigned char *data, unsigned char *len) {
            std::copy(inventory.begin(), inventory.end(), data);
            *len = static_cast<unsigned char>(inventory.size());
            return 0;
        });
        drv.on<&CReaderDriver::ISO15693_Get_System_Information>(
            [this](int, unsigned char, const unsigned char *uid, unsigned char *data, unsigned char *len) {
                uids.emplace_back(uid, uid + 8);
                std::copy(information.begin(), information.end(), data);
                *len = static_cast<unsigned char>(information.size());
                return 0;
            });
        drv.on<&CReaderDriver::ISO15693_Read>([this](int, unsigned char, const unsigned char *uid, unsigned char first,
                                                     unsigned char count, unsigned char *data, unsigned char *len) {
            uids.emplace_back(uid, uid + 8);
            std::copy(memory + 4 * first, memory + 4 * (first + count), data);
            *len = static_cast<unsigned char>(4 * count);
            return 0;
        });
        drv.on<&CReaderDriver::ISO15693_Get_Block_Security>(
            [this](int, unsigned char, const unsigned char *, unsigned char first, unsigned char count,
                   unsigned char *data, unsigned char *len) {
                std::copy(security + first, security + first + count, data);
                *len = static_cast<unsigned char>(count - shortSecurity);
                return 0;
            });
        drv.on<&CReaderDriver::ISO15693_Write>(
            [this](int, unsigned char, const unsigned char *uid, unsigned char b, const unsigned char *data) {
                uids.emplace_back(uid, uid + 8);
                writes.emplace_back(b, std::vector<unsigned char>(data, data + 4));
                return 0;
            });
    }
    void Inventory(int records) {
        inventory.clear();
        for (int r = 0; r < records; ++r) {
            inventory.push_back(0x00);
            for (int i = 0; i < 8; ++i) inventory.push_back(static_cast<unsigned char>(0x10 * r + i));
        }
    }
    QByteArray Memory(int blocks) const { return QByteArray(reinterpret_cast<const char *>(memory), 4 * blocks); }

    unsigned char memory[256];
    unsigned char security[64];
    int shortSecurity = 0;
    std::vector<unsigned char> inventory;
    // Information flags, UID, DSFID, AFI, blocks - 1, block size - 1, IC reference.
    std::vector<unsigned char> information{0x0F, 0x98, 0x21, 0x3C, 0x7A, 0x00, 0x01, 0x04, 0xE0, 0x3D, 0x42, 0x1B, 0x03, 0x01};
    std::vector<std::vector<unsigned char>> uids;
    std::vector<std::pair<int, std::vector<unsigned char>>> writes;
};

template <class Dlg>
class Iso15693Fixture : public PanelFixture<Dlg> {
protected:
    CHexView &View() { return *this->dlg->template Item<CHexView>(kMemoryView); }
    QScrollBar &Bar() { return *this->dlg->template Item<QScrollBar>(kPageScroll); }
    QByteArray ViewBytes() { return QByteArray::fromHex(View().Image().Text().toLatin1()); }
    QString Status(int row) { return this->Text(kStatus0 + row); }
    // Two labels inventoried, the second addressed.
    void AddressSecond() {
        label.inventory.clear();
        for (const auto *uid : {&kUidA, &kUidB}) {
            label.inventory.push_back(0);
            label.inventory.insert(label.inventory.end(), uid->begin(), uid->end());
        }
        this->dlg->Click(kInventory);
        this->dlg->Click(kUidRadios[1]);
        this->drv.clearCalls();
        label.uids.clear();
    }
    void Read() {
        this->dlg->Click(kRead);
        this->drv.clearCalls();
        label.uids.clear();
    }
    ScriptedLabel label{this->drv};
};
using SliTest = Iso15693Fixture<SliDlg>;
using TagItTest = Iso15693Fixture<TagItDlg>;

TEST_F(SliTest, StartsWithTwentyEightZeroBlocksAndAZeroStatusColumn) {
    EXPECT_EQ(ViewBytes(), QByteArray(112, '\0'));
    EXPECT_FALSE(dlg->TagItFlag());
    EXPECT_EQ(Bar().maximum(), 0);
    for (int r = 0; r < kStatusRows; ++r) EXPECT_EQ(Status(r), "00") << r;
    // The lock list numbers the label's 28 blocks in hex, as the row labels do.
    ASSERT_EQ(dlg->Combo(kBlockList)->count(), 28);
    EXPECT_EQ(dlg->Combo(kBlockList)->itemText(0), "00");
    EXPECT_EQ(dlg->Combo(kBlockList)->itemText(27), "1B");
    EXPECT_EQ(dlg->Combo(kBlockList)->itemData(27).toInt(), 27);
    EXPECT_EQ(dlg->SelectedData(kBlockList), 0);
    EXPECT_EQ(dlg->Hex(kDsfid)->GetByteLimit(), 1);
    EXPECT_EQ(dlg->Hex(kAfi)->GetByteLimit(), 1);
    EXPECT_TRUE(dlg->IsChecked(kUidRadios[0]));
    for (int id : kUidSlots) EXPECT_TRUE(dlg->Hex(id)->isReadOnly());
    EXPECT_EQ(dlg->ScrollHeight(), dlg->height());
}

// The buttons follow the interface's language; the field labels name the
// label's own fields and read the same in both.
TEST(Iso15693CaptionTest, ButtonsFollowTheLanguage) {
    testing_support::ExpectCaptionsInBothLanguages<SliDlg>(
        {{kInventory, "寻卡", "INVENTORY"},
         {kGetInformation, "读取信息", "Get Information"},
         {kRead, "读卡", "Read"},
         {kWrite, "写卡", "Write"},
         {kWriteDsfid, "写入", "Write"},
         {kLockAfi, "锁定", "Lock"},
         {kLock, "锁定", "Lock"},
         {kDsfidLabel, "DSFID", "DSFID"}});
}

TEST_F(TagItTest, StartsWithRoomForTheLargestLabel) {
    EXPECT_EQ(ViewBytes(), QByteArray(1024, '\0'));
    EXPECT_TRUE(dlg->TagItFlag());
    ASSERT_EQ(dlg->Combo(kBlockList)->count(), 64);
    EXPECT_EQ(dlg->Combo(kBlockList)->itemText(63), "3F");
}

// The slots show each UID most significant byte first, as labels print
// them; more labels than slots are told about, not dropped silently.
TEST_F(SliTest, InventoryFillsAsManySlotsAsWholeRecordsUpToFour) {
    const struct {
        int records, extraBytes, filled;
    } cases[] = {{0, 0, 0}, {5, 0, 4}, {2, 2, 2}, {1, 8, 1}};
    for (const auto &c : cases) {
        drv.clearCalls();
        label.Inventory(c.records);
        label.inventory.resize(label.inventory.size() + c.extraBytes, 0xEE);
        dlg->Click(kInventory);
        EXPECT_EQ(drv.names(), (Names{"rf_init_type", "ISO15693_Inventorys"}));
        for (int k = 0; k < 4; ++k) {
            std::vector<unsigned char> uid;
            for (int i = 7; i >= 0; --i) uid.push_back(static_cast<unsigned char>(0x10 * k + i));
            EXPECT_EQ(Text(kUidSlots[k]), k < c.filled ? HexOf(uid) : "") << c.records << " slot " << k;
        }
        if (c.records <= 4) EXPECT_EQ(sink.hint, Msg(MsgId::InventoryDone)) << c.records;
        else EXPECT_EQ(sink.hint, Msg(MsgId::InventoryDone) + " " + Msg(MsgId::MoreLabelsThanSlots).arg(5).arg(4));
    }
}

TEST_F(SliTest, TheAddressedUidIsShownMostSignificantByteFirstAndSentAsTheLabelTakesIt) {
    AddressSecond();
    EXPECT_EQ(Text(kUidSlots[1]), "E007804B219C06D3");
    dlg->Click(kGetInformation);
    ASSERT_FALSE(label.uids.empty());
    EXPECT_EQ(label.uids.back(), kUidB);
}

TEST_F(SliTest, AHalfTypedDsfidOrAfiIsRefusedBeforeAnythingIsSent) {
    AddressSecond();
    for (int button : {kWriteDsfid, kWriteAfi}) {
        Type(button == kWriteDsfid ? kDsfid : kAfi, "5");
        host.clear();
        drv.clearCalls();
        dlg->Click(button);
        ASSERT_EQ(host.boxes.size(), 1u) << button;
        EXPECT_EQ(host.boxes[0].text, Msg(MsgId::HalfByte));
        EXPECT_TRUE(drv.calls.empty());
    }
}

TEST_F(SliTest, GetInformationShowsDsfidAndAfiAndDropsTheTagItRules) {
    AddressSecond();
    dlg->Click(kGetInformation);
    EXPECT_EQ(drv.names(), (Names{"rf_init_type", "ISO15693_Get_System_Information"}));
    EXPECT_EQ(ArgsOf("ISO15693_Get_System_Information"), (Args{0, 2}));
    EXPECT_EQ(label.uids.back(), kUidB);
    EXPECT_EQ(Text(kDsfid), "3D");
    EXPECT_EQ(Text(kAfi), "42");
    EXPECT_FALSE(dlg->TagItFlag());
    EXPECT_EQ(sink.hint, Msg(MsgId::InformationRead));
}

// A refused or short answer leaves the I.CODE SLI rules in place: the next
// Read asks for the label's 28 blocks, not the 64 of a Tag_it.
TEST_F(SliTest, AShortSystemInformationIsAFailureAndKeepsTheRulesOfTheLabel) {
    AddressSecond();
    dlg->Click(kGetInformation); // the flag off first
    Type(kDsfid, "77");
    label.information.resize(11);
    dlg->Click(kGetInformation);
    EXPECT_EQ(Text(kDsfid), "");
    EXPECT_EQ(Text(kAfi), "");
    EXPECT_FALSE(dlg->TagItFlag());
    EXPECT_NE(sink.hint, Msg(MsgId::InformationRead));
    EXPECT_TRUE(sink.hint.contains("ISO15693_Get_System_Information"));
    EXPECT_NE(sink.hint, Msg(MsgId::CallOk));
    drv.clearCalls();
    dlg->Click(kRead);
    EXPECT_EQ(drv.names(), (Names{"ISO15693_Read", "ISO15693_Read", "ISO15693_Get_Block_Security"}));
    EXPECT_EQ(sink.hint, Msg(MsgId::Ok));

    drv.on<&CReaderDriver::ISO15693_Get_System_Information>(
        [](int, unsigned char, const unsigned char *, unsigned char *, unsigned char *) { return 0x0F; });
    dlg->Click(kGetInformation);
    EXPECT_FALSE(dlg->TagItFlag());
    drv.clearCalls();
    dlg->Click(kRead);
    EXPECT_EQ(drv.names().size(), 3u);
    EXPECT_EQ(sink.hint, Msg(MsgId::Ok));
}

TEST_F(TagItTest, ATagItKeepsTheTagItRulesAfterGetInformation) {
    AddressSecond();
    dlg->Click(kGetInformation);
    EXPECT_TRUE(dlg->TagItFlag());
}

// The flags byte of every write and lock on an I.CODE SLI panel is 2,
// whether a Get Information failed or succeeded.
TEST_F(SliTest, WritesAndLocksCarryTheFlagsOfTheTagItRules) {
    const struct {
        int button;
        const char *entry;
    } buttons[] = {{kWriteDsfid, "ISO15693_Write_DSFID"}, {kLockDsfid, "ISO15693_Lock_DSFID"},
                   {kWriteAfi, "ISO15693_Write_AFI"},     {kLockAfi, "ISO15693_Lock_AFI"},
                   {kWrite, "ISO15693_Write"},            {kLock, "ISO15693_Lock_Block"}};
    const struct {
        int informationLength; // -1: no Get Information
        int flags;
    } steps[] = {{-1, 2}, {11, 2}, {14, 2}};
    AddressSecond();
    const std::vector<unsigned char> information = label.information;
    for (const auto &step : steps) {
        if (step.informationLength >= 0) {
            label.information.assign(information.begin(), information.begin() + step.informationLength);
            dlg->Click(kGetInformation);
        }
        Type(kDsfid, "11");
        Type(kAfi, "22");
        for (const auto &b : buttons) {
            drv.clearCalls();
            if (b.button == kWrite) TypeAt(View(), 0, "AB");
            dlg->Click(b.button);
            const Args args = ArgsOf(b.entry);
            ASSERT_GE(args.size(), 2u) << b.entry;
            EXPECT_EQ(args[1], step.flags) << b.entry << " after information of " << step.informationLength;
        }
    }
}

TEST_F(TagItTest, DsfidAndAfiAreWrittenAndLockedOnTheAddressedLabel) {
    AddressSecond();
    const struct {
        int button;
        const char *typed;
        const char *entry;
        Args args;
        MsgId done;
    } cases[] = {{kWriteDsfid, "5A", "ISO15693_Write_DSFID", {0, 6, 0x5A}, MsgId::DsfidWritten},
                 {kLockDsfid, "", "ISO15693_Lock_DSFID", {0, 6}, MsgId::DsfidLocked},
                 {kWriteAfi, "A5", "ISO15693_Write_AFI", {0, 6, 0xA5}, MsgId::AfiWritten},
                 {kLockAfi, "", "ISO15693_Lock_AFI", {0, 6}, MsgId::AfiLocked}};
    for (const auto &c : cases) {
        drv.clearCalls();
        Type(c.button == kWriteAfi ? kAfi : kDsfid, c.typed);
        dlg->Click(c.button);
        EXPECT_EQ(drv.names(), Names{c.entry});
        EXPECT_EQ(ArgsOf(c.entry), c.args);
        EXPECT_EQ(sink.hint, Msg(c.done));
    }
    // Each lock asked first; the writes did not.
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[0].text, Msg(MsgId::LockDsfidQuestion));
    EXPECT_EQ(host.boxes[1].text, Msg(MsgId::LockAfiQuestion));
}

// DSFID, AFI and block locks cannot be undone: the question says so, and
// Cancel sends nothing.
TEST_F(TagItTest, LocksAskFirstAndCancelSendsNothing) {
    AddressSecond();
    Choose(kBlockList, 0x1C);
    const struct {
        int button;
        QString question;
    } cases[] = {{kLockDsfid, Msg(MsgId::LockDsfidQuestion)},
                 {kLockAfi, Msg(MsgId::LockAfiQuestion)},
                 {kLock, Msg(MsgId::LockBlockQuestion).arg("1C")}};
    for (const auto &c : cases) {
        host.clear();
        host.answers = {platform::IDCANCEL};
        drv.clearCalls();
        dlg->Click(c.button);
        ASSERT_EQ(host.boxes.size(), 1u) << c.button;
        EXPECT_EQ(host.boxes[0].text, c.question);
        EXPECT_EQ(host.boxes[0].caption, "Warning");
        EXPECT_TRUE(drv.calls.empty()) << c.button;
    }
}

TEST_F(SliTest, EmptyFieldsAndMissingUidsAreRefusedWithTheirMessage) {
    const struct {
        int button;
        bool addressed;
        MsgId message;
    } cases[] = {{kGetInformation, false, MsgId::UidLength}, {kWriteDsfid, false, MsgId::UidLength},
                 {kLockDsfid, false, MsgId::UidLength},      {kWriteAfi, false, MsgId::UidLength},
                 {kLockAfi, false, MsgId::UidLength},        {kRead, false, MsgId::UidLength},
                 {kWrite, false, MsgId::UidLength},          {kLock, false, MsgId::UidLength},
                 {kWriteDsfid, true, MsgId::DsfidEmpty},     {kWriteAfi, true, MsgId::AfiEmpty}};
    for (const auto &c : cases) {
        if (c.addressed) AddressSecond();
        drv.clearCalls();
        host.clear();
        dlg->Click(c.button);
        ASSERT_EQ(host.boxes.size(), 1u) << c.button;
        EXPECT_EQ(host.boxes[0].text, Msg(c.message)) << c.button;
        EXPECT_EQ(host.boxes[0].caption, "Error");
        EXPECT_EQ(host.boxes[0].style, unsigned(platform::MB_ICONERROR));
        for (const auto &call : drv.calls) EXPECT_EQ(call.name, "rf_init_type") << c.button;
    }
}

TEST_F(SliTest, PortClosedRefusesEveryButton) {
    SetPortOpen(false);
    for (int button : {kInventory, kGetInformation, kWriteDsfid, kLockDsfid, kWriteAfi, kLockAfi, kRead, kWrite, kLock}) {
        dlg->Click(button);
        EXPECT_TRUE(drv.calls.empty()) << button;
        EXPECT_EQ(sink.hint, "Error: " + Msg(MsgId::PortNotOpen)) << button;
    }
}

// The calls of a read, with their first block and count, by card kind.
TEST_F(SliTest, ReadTakesTwentyEightBlocksAndTheirSecurity) {
    AddressSecond();
    dlg->Click(kRead);
    EXPECT_EQ(drv.names(), (Names{"ISO15693_Read", "ISO15693_Read", "ISO15693_Get_Block_Security"}));
    EXPECT_EQ(ArgsOf("ISO15693_Read", 0), (Args{0, 2, 0, 14}));
    EXPECT_EQ(ArgsOf("ISO15693_Read", 1), (Args{0, 2, 14, 14}));
    EXPECT_EQ(ArgsOf("ISO15693_Get_Block_Security"), (Args{0, 2, 0, 28}));
    for (const auto &uid : label.uids) EXPECT_EQ(uid, kUidB);
    EXPECT_EQ(ViewBytes(), label.Memory(28));
    EXPECT_EQ(Bar().maximum(), 1);
    for (int r = 0; r < 16; ++r) EXPECT_EQ(Status(r), r % 5 == 0 ? "01" : "00") << r;
    EXPECT_EQ(sink.logNames().size(), 3);
    EXPECT_EQ(sink.hint, Msg(MsgId::Ok));
    EXPECT_EQ(host.waitCursorsShown, 1);
    EXPECT_EQ(host.waitDepth, 0);
}

TEST_F(TagItTest, ReadTakesSixtyFourBlocksInItsRanges) {
    AddressSecond();
    dlg->Click(kRead);
    EXPECT_EQ(drv.names(), Concat({Repeat("ISO15693_Read", 5), Repeat("ISO15693_Get_Block_Security", 3)}));
    const Args reads[] = {{0, 2, 0, 14}, {0, 2, 14, 14}, {0, 2, 28, 14}, {0, 2, 42, 14}, {0, 2, 56, 8}};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ArgsOf("ISO15693_Read", i), reads[i]);
    const Args security[] = {{0, 2, 0, 28}, {0, 2, 28, 28}, {0, 2, 56, 8}};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ArgsOf("ISO15693_Get_Block_Security", i), security[i]);
    EXPECT_EQ(ViewBytes(), label.Memory(64));
    EXPECT_EQ(Bar().maximum(), 3);
    Bar().setValue(3);
    for (int r = 0; r < 16; ++r) EXPECT_EQ(Status(r), (48 + r) % 5 == 0 ? "01" : "00") << r;
}

TEST_F(SliTest, AShortSecurityAnswerFailsTheReadAndChangesNothing) {
    AddressSecond();
    label.shortSecurity = 1;
    dlg->Click(kRead);
    EXPECT_EQ(ViewBytes(), QByteArray(112, '\0'));
    for (int r = 0; r < 16; ++r) EXPECT_EQ(Status(r), "00");
    EXPECT_EQ(Bar().maximum(), 0);
    EXPECT_TRUE(sink.hint.contains("ISO15693_Get_Block_Security"));
    EXPECT_NE(sink.hint, Msg(MsgId::Ok));
    EXPECT_EQ(host.waitDepth, 0);
}

// A reader that answers more bytes than the blocks asked for: the view
// keeps the label's blocks only, and the status column never reads past the
// 300 bytes of its store, whatever page is chosen.
TEST_F(TagItTest, ALongReadAnswerIsCutToTheBlocksAskedFor) {
    AddressSecond();
    drv.on<&CReaderDriver::ISO15693_Read>([this](int, unsigned char, const unsigned char *, unsigned char first,
                                                 unsigned char, unsigned char *data, unsigned char *len) {
        for (int i = 0; i < 255; ++i) data[i] = label.memory[(4 * first + i) % 256];
        *len = 255;
        return 0;
    });
    dlg->Click(kRead);
    EXPECT_EQ(ViewBytes(), label.Memory(64));
    EXPECT_EQ(Bar().maximum(), 3);
    for (int page = 0; page <= Bar().maximum(); ++page) {
        Bar().setValue(page);
        for (int r = 0; r < 16; ++r)
            EXPECT_EQ(Status(r), (16 * page + r) % 5 == 0 ? "01" : "00") << page << " " << r;
    }
    EXPECT_EQ(sink.hint, Msg(MsgId::Ok));
}

TEST_F(SliTest, TheSecondPageShowsBlocksSixteenToTwentySeven) {
    AddressSecond();
    Read();
    Bar().triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(View().GetPage(), 1);
    for (int r = 0; r < 16; ++r) EXPECT_EQ(Status(r), r < 12 ? ((16 + r) % 5 == 0 ? "01" : "00") : "") << r;
    Bar().triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(View().GetPage(), 1);
}

TEST_F(SliTest, WriteTakesEveryBlockFromTheFirstToTheLastEdited) {
    AddressSecond();
    Read();
    dlg->Click(kWrite);
    EXPECT_TRUE(drv.calls.empty());
    EXPECT_EQ(sink.hint, "Error: " + Msg(MsgId::NoChangedDataAgain));

    TypeAt(View(), 5 * 4 + 1, "C1");
    TypeAt(View(), 9 * 4 + 3, "C2");
    dlg->Click(kWrite);
    EXPECT_EQ(drv.names(), Repeat("ISO15693_Write", 5));
    ASSERT_EQ(label.writes.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const int b = 5 + i;
        EXPECT_EQ(label.writes[i].first, b);
        std::vector<unsigned char> expected(label.memory + 4 * b, label.memory + 4 * b + 4);
        if (b == 5) expected[1] = 0xC1;
        if (b == 9) expected[3] = 0xC2;
        EXPECT_EQ(label.writes[i].second, expected) << b;
    }
    EXPECT_EQ(sink.hint, Msg(MsgId::Ok));
    // The edits stay counted: Write again writes the same blocks.
    label.writes.clear();
    dlg->Click(kWrite);
    EXPECT_EQ(label.writes.size(), 5u);
    // A page change keeps them.
    Bar().setValue(1);
    label.writes.clear();
    dlg->Click(kWrite);
    EXPECT_EQ(label.writes.size(), 5u);
}

// Edits on two pages are both written: turning the page drops nothing.
TEST_F(SliTest, EditsOnEveryPageAreWritten) {
    AddressSecond();
    Read();
    TypeAt(View(), 3 * 4, "A1");
    Bar().setValue(1);
    TypeAt(View(), 4 * 4, "B2"); // block 14h, on the second page
    dlg->Click(kWrite);
    ASSERT_FALSE(label.writes.empty());
    EXPECT_EQ(label.writes.front().first, 3);
    EXPECT_EQ(label.writes.back().first, 0x14);
    EXPECT_EQ(label.writes.front().second[0], 0xA1);
    EXPECT_EQ(label.writes.back().second[0], 0xB2);
}

// A locked block in the range does not keep the blocks after it from being
// written; the hint says which were written and which were not.
TEST_F(SliTest, ARefusedBlockIsReportedAndTheBlocksAfterItAreStillWritten) {
    AddressSecond();
    Read();
    drv.on<&CReaderDriver::ISO15693_Write>(
        [](int, unsigned char, const unsigned char *, unsigned char b, const unsigned char *) { return b == 3 ? 0x12 : 0; });
    TypeAt(View(), 2 * 4, "01");
    TypeAt(View(), 4 * 4, "01");
    dlg->Click(kWrite);
    EXPECT_EQ(drv.names(), Repeat("ISO15693_Write", 3));
    EXPECT_EQ(sink.hint, "Error: " + Msg(MsgId::Written) + "02 04; " + Msg(MsgId::NotWritten) + "03");
    EXPECT_EQ(sink.logNames().size(), 3);
}

TEST_F(TagItTest, LockTakesTheBlockFromTheListNotFromTheEdits) {
    AddressSecond();
    Read();
    TypeAt(View(), 4 * 4, "01");
    Choose(kBlockList, 42);
    dlg->Click(kLock);
    EXPECT_EQ(drv.names(), Names{"ISO15693_Lock_Block"});
    EXPECT_EQ(ArgsOf("ISO15693_Lock_Block"), (Args{0, 6, 42}));
    EXPECT_EQ(sink.hint, Msg(MsgId::Ok));
}

} // namespace
