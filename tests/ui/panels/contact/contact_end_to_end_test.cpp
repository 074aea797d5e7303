// The contact memory card panels on the real driver library with a
// temporary bench: the demo AT24Cxx cards and the demo AT88SC1608 placed in
// the contact slot with vorlix-bench. Everything goes through the panels'
// buttons; what is written is read back through the panel.
#include "app/ReaderDriver.h"
#include "ui/panels/contact/T150_At24Ids.h"
#include "ui/panels/contact/T151_At1608Ids.h"
#include "support/At88HostCipher.h"
#include "support/BenchPanelTest.h"
#include "support/HexViewRows.h"
#include "support/HexViewTyping.h"
#include "support/PortState.h"
#include "support/RecordingHost.h"
#include "support/RecordingSink.h"
#include "ui/panels/contact/At24Logic.h"
#include "ui/panels/contact/CAt1608Dlg.h"
#include "ui/panels/contact/CAt24Dlg.h"
#include "ui/shell/CCardMemory.h"
#include "ui/shell/CHexView.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ShellContext.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testing_support::RecordingHost;
using testing_support::RecordingSink;
using testing_support::TypeAt;
using testing_support::ViewBytes;

namespace {

class ContactEndToEndTest : public testing_support::BenchPanelTest {
protected:
    // This card alone in the contact slot; the reader sees it at the next port opening.
    void PutInSlot(const QString &card) {
        ClosePort();
        Bench({"place", card, "contact"});
        OpenPort();
    }
    void BackOnShelf(const QString &card) {
        ClosePort();
        Bench({"place", card, "shelf"});
    }
};

TEST_F(ContactEndToEndTest, At24PanelReadsACardOfEachSizeAndWritesEditedBytesBack) {
    using namespace ids::at24;
    Bench({"reset"});
    const char *cards[] = {"demo-24c01", "demo-24c02", "demo-24c04", "demo-24c08",
                           "demo-24c16", "demo-24c32", "demo-24c64"};
    for (int code = 13; code <= 19; ++code) {
        const QString name = QString::fromLatin1(cards[code - 13]);
        SCOPED_TRACE(name.toStdString());
        PutInSlot(name);
        CAt24Dlg dlg(code);
        ASSERT_TRUE(dlg.Create(testing_support::TestContext()));
        auto &view = *dlg.Item<CHexView>(kHexView);
        dlg.Click(kReadCard);
        ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
        const int capacity = at24::GeometryOf(code)->capacity;
        EXPECT_EQ(sink.log.size(), static_cast<size_t>(1 + capacity / 128));

        // Bytes 0x7E..0x81 straddle the first two reads; on the AT24C01 the last four bytes.
        const int first = capacity == 128 ? 0x7C : 0x7E;
        TypeAt(view, first, "C0FFEE42");
        dlg.Click(kWriteCard);
        ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
        // The last page of the largest cards too.
        const int pages = view.GetPageCount();
        if (pages > 1) {
            dlg.Item<QScrollBar>(kPageBar)->setValue(pages - 1);
            TypeAt(view, 0xFF, "5A");
            dlg.Click(kWriteCard);
            ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
        }
        QByteArray expected = ViewBytes(view);

        CAt24Dlg fresh(code);
        ASSERT_TRUE(fresh.Create(testing_support::TestContext()));
        fresh.Click(kReadCard);
        ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
        const QByteArray back = ViewBytes(*fresh.Item<CHexView>(kHexView));
        EXPECT_EQ(back, expected);
        EXPECT_EQ(back.mid(first, 4), QByteArray::fromHex("C0FFEE42"));
        if (pages > 1) {
            EXPECT_EQ(static_cast<unsigned char>(back.at(capacity - 1)), 0x5A);
        }
        BackOnShelf(name);
    }
}

// After the wheel was turned over the view, digits typed on the row beside
// an address reach the card at that address and nowhere else.
TEST_F(ContactEndToEndTest, At24DigitsTypedBesideAnAddressAfterTheWheelLandThere) {
    using namespace ids::at24;
    Bench({"reset"});
    PutInSlot("demo-24c16");
    CAt24Dlg dlg(17);
    ASSERT_TRUE(dlg.Create(testing_support::TestContext()));
    dlg.resize(900, 700);
    dlg.show();
    auto &view = *dlg.Item<CHexView>(kHexView);
    dlg.Click(kReadCard);
    ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    const QByteArray before = ViewBytes(view);
    QApplication::processEvents();

    testing_support::TurnWheel(view, 1);
    QApplication::processEvents();
    const std::vector<HexViewLabel> labels = HexViewLabels(dlg.LabelLayout());
    const int address = labels[16 + 2].text.toInt(nullptr, 16); // the third row's address
    testing_support::ClickRow(view, 2);
    for (QChar c : QStringLiteral("C0FFEE")) {
        QKeyEvent press(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(&view, &press);
    }
    dlg.Click(kWriteCard);
    ASSERT_EQ(sink.hint, Msg(MsgId::Ok));

    CAt24Dlg fresh(17);
    ASSERT_TRUE(fresh.Create(testing_support::TestContext()));
    fresh.Click(kReadCard);
    const QByteArray after = ViewBytes(*fresh.Item<CHexView>(kHexView));
    QByteArray expected = before;
    expected.replace(address, 3, QByteArray::fromHex("C0FFEE"));
    EXPECT_EQ(after.mid(address, 3).toHex().toUpper(), "C0FFEE") << "at the labelled address " << address;
    EXPECT_EQ(after, expected) << "nothing else changed";
    BackOnShelf("demo-24c16");
}

// The panel writes what changed in its card memory, whoever changed it (the
// operator in the view, or a loaded image through the memory), and nothing
// else: a byte another panel changed on the card meanwhile keeps the card's
// value, though this panel still shows the old one.
TEST_F(ContactEndToEndTest, At24WritesOnlyWhatChangedInItsCardMemory) {
    using namespace ids::at24;
    Bench({"reset"});
    PutInSlot("demo-24c02");
    CAt24Dlg dlg(14);
    ASSERT_TRUE(dlg.Create(testing_support::TestContext()));
    const std::vector<NamedCardMemory> memories = dlg.CardMemories();
    ASSERT_EQ(memories.size(), 1u);
    CCardMemory &memory = *memories.front().memory;
    ASSERT_EQ(memory.size(), 256u);
    EXPECT_FALSE(memory.known(0));
    dlg.Click(kReadCard);
    ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    EXPECT_EQ(memory.knownMask(), std::vector<bool>(256, true));
    EXPECT_FALSE(memory.hasChanges());
    auto &view = *dlg.Item<CHexView>(kHexView);
    EXPECT_EQ(ViewBytes(view), QByteArray(reinterpret_cast<const char *>(memory.image().data()), 256));

    const auto stale = static_cast<unsigned char>(memory.byte(0x40));
    const auto other = static_cast<unsigned char>(stale ^ 0xFF);
    {
        CAt24Dlg second(14);
        ASSERT_TRUE(second.Create(testing_support::TestContext()));
        second.Click(kReadCard);
        TypeAt(*second.Item<CHexView>(kHexView), 0x40, QString::fromLatin1(QByteArray(1, char(other)).toHex()));
        second.Click(kWriteCard);
        ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    }

    memory.edit(0x10, std::vector<uint8_t>{0xAB, 0xCD});
    EXPECT_EQ(ViewBytes(view).mid(0x10, 2), QByteArray::fromHex("ABCD")) << "the view follows its memory";
    TypeAt(view, 0x13, "EF");
    EXPECT_EQ(memory.changedRanges(), (std::vector<CCardMemory::Range>{{0x10, 2}, {0x13, 1}}));
    const auto between = static_cast<unsigned char>(memory.byte(0x12));
    dlg.Click(kWriteCard);
    ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    EXPECT_FALSE(memory.hasChanges());

    CAt24Dlg fresh(14);
    ASSERT_TRUE(fresh.Create(testing_support::TestContext()));
    fresh.Click(kReadCard);
    const QByteArray back = ViewBytes(*fresh.Item<CHexView>(kHexView));
    EXPECT_EQ(back.mid(0x10, 4), QByteArray::fromHex("ABCD") + char(between) + QByteArray::fromHex("EF"));
    EXPECT_EQ(static_cast<unsigned char>(back.at(0x40)), other) << "the stale byte was not written";
    EXPECT_EQ(memory.byte(0x40), stale);
    BackOnShelf("demo-24c02");
}

// The demo AT88SC1608 leaves the factory with every password FFFFFF, free
// zones, Ci FFFFFFFFFFFFFFFF and its issuer's Gc 4F794A463FF81D81; with
// Q0 1234567812345678 the cipher's reference challenge is 88C9D4466A501A87.
TEST_F(ContactEndToEndTest, At1608PanelAuthenticatesGuardsAZoneWithItsPasswordReadsTheConfigurationAndBlowsTheFuse) {
    using namespace ids::at1608;
    Bench({"reset"});
    PutInSlot("demo-1608");
    CAt1608Dlg dlg;
    ASSERT_TRUE(dlg.Create(testing_support::TestContext()));
    auto &config = *dlg.Item<CHexView>(kConfigView);
    auto &user = *dlg.Item<CHexView>(kUserView);
    auto chooseSet = [&](const QString &text) { dlg.SelectAndNotify(kPasswordSetList, dlg.Combo(kPasswordSetList)->findText(text)); };

    dlg.Click(kReset);
    ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    EXPECT_EQ(dlg.GetDlgItemText(kAnswerToReset), "2CAA55A0");

    // A wrong Gc fails and is counted in AAC; the right one passes and moves Ci on.
    dlg.SetDlgItemText(kQ0, "1234567812345678");
    dlg.SetDlgItemText(kGc, "4F794A463FF81D80");
    dlg.Click(kAuthenticate);
    EXPECT_TRUE(sink.hint.startsWith("Error: ")) << sink.hint.toStdString();
    EXPECT_TRUE(sink.hint.endsWith("AT1608_Authenticate")) << sink.hint.toStdString();
    dlg.SetDlgItemText(kSecureCode, "FFFFFF");
    dlg.Click(kReadConfig);
    ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    QByteArray zone = ViewBytes(config);
    EXPECT_EQ(static_cast<unsigned char>(zone.at(0x20)), 0xFE) << "one failed attempt";
    EXPECT_EQ(zone.mid(0x28, 8), QByteArray(8, '\xFF')) << "Ci unchanged";
    EXPECT_EQ(zone.left(4), QByteArray::fromHex("2CAA55A0"));

    dlg.SetDlgItemText(kGc, "4F794A463FF81D81");
    dlg.Click(kAuthenticate);
    ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    dlg.Click(kReadConfig);
    zone = ViewBytes(config);
    EXPECT_EQ(static_cast<unsigned char>(zone.at(0x20)), 0xFF) << "the counter is cleared";
    EXPECT_EQ(zone.mid(0x28, 8), QByteArray::fromHex("DEC2EE1B1C9276E9")) << "Ci replaced by the published next cryptogram";

    // Zone 3: writing needs the write password of set 3, which becomes A1B2C3.
    TypeAt(config, 0x16, "7F03");
    dlg.Click(kWriteConfig);
    ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    TypeAt(config, 0x59, "A1B2C3");
    dlg.Click(kWriteConfig);
    ASSERT_EQ(sink.hint, Msg(MsgId::Ok));

    dlg.SelectAndNotify(kZoneList, 3);
    chooseSet("W3");
    dlg.SetDlgItemText(kPassword, "FFFFFF");
    TypeAt(user, 0x10, "CAFEBABE");
    dlg.Click(kWriteUser);
    EXPECT_TRUE(sink.hint.endsWith("AT1608_VerifyPassword")) << sink.hint.toStdString();
    dlg.SetDlgItemText(kPassword, "A1B2C3");
    dlg.Click(kWriteUser);
    ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    user.LoadBytes(QByteArray(256, '\0'));
    dlg.Click(kReadUser);
    ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    const QByteArray back = ViewBytes(user);
    EXPECT_EQ(back.mid(0x10, 4), QByteArray::fromHex("CAFEBABE"));
    EXPECT_EQ(back.mid(0x14, 4), QByteArray(4, '\xFF')) << "the rest of the zone as delivered";

    // The configuration zone shows what was written to it.
    dlg.Click(kReadConfig);
    ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    EXPECT_EQ(ViewBytes(config).mid(0x16, 2), QByteArray::fromHex("7F03"));

    // Blowing the fuse (with the secure code presented above) personalises the card.
    dlg.Click(kReadFuse);
    ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    EXPECT_EQ(dlg.GetDlgItemText(kFuse), "01");
    dlg.Click(kBlowFuse);
    ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    ASSERT_EQ(host.boxes.size(), 1u) << "the question before the fuse is blown";
    EXPECT_EQ(host.boxes[0].text, Msg(MsgId::FuseQuestion));
    dlg.Click(kReadFuse);
    EXPECT_EQ(dlg.GetDlgItemText(kFuse), "00");
}

// The secure code's attempts counter (PAC of password set 7, at 78h) and
// the authentication attempts counter (AAC, at 20h) read FFh while no wrong
// presentation was made. A half-typed secure code or Gc never reaches the
// card, so neither counter moves.
TEST_F(ContactEndToEndTest, At1608HalfTypedCodesSpendNoAttempt) {
    using namespace ids::at1608;
    Bench({"reset"});
    PutInSlot("demo-1608");
    CAt1608Dlg dlg;
    ASSERT_TRUE(dlg.Create(testing_support::TestContext()));
    dlg.Click(kReset);
    ASSERT_EQ(sink.hint, Msg(MsgId::Ok));

    dlg.SetDlgItemText(kSecureCode, "FFFFF");
    dlg.Click(kReadConfig);
    dlg.SetDlgItemText(kQ0, "1234567812345678");
    dlg.SetDlgItemText(kGc, "4F794A463FF81D8");
    dlg.Click(kAuthenticate);
    ASSERT_EQ(host.boxes.size(), 2u);
    for (const auto &box : host.boxes) EXPECT_EQ(box.text, Msg(MsgId::HalfByte));

    dlg.SetDlgItemText(kSecureCode, "FFFFFF");
    dlg.Click(kReadConfig);
    ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    const QByteArray zone = ViewBytes(*dlg.Item<CHexView>(kConfigView));
    EXPECT_EQ(static_cast<unsigned char>(zone.at(0x78)), 0xFF) << "the secure code's attempts";
    EXPECT_EQ(static_cast<unsigned char>(zone.at(0x20)), 0xFF) << "the authentication attempts";
}

// A write may not run past the end of a 16-byte page (the card would wrap
// it to the page's start), and the configuration zone takes eight bytes a
// call: edits longer than that or across a page reach the card whole.
TEST_F(ContactEndToEndTest, At1608WritesEveryEditedByteAcrossPagesAndCallLimits) {
    using namespace ids::at1608;
    Bench({"reset"});
    PutInSlot("demo-1608");
    CAt1608Dlg dlg;
    ASSERT_TRUE(dlg.Create(testing_support::TestContext()));
    auto &config = *dlg.Item<CHexView>(kConfigView);
    auto &user = *dlg.Item<CHexView>(kUserView);
    dlg.Click(kReset);
    dlg.SetDlgItemText(kSecureCode, "FFFFFF");
    dlg.Click(kReadConfig);
    ASSERT_EQ(sink.hint, Msg(MsgId::Ok));

    // Ten bytes of the access and password registers of zones 1 to 5
    // (12h to 1Bh): free zones, each guarded by the password set of its number.
    const QByteArray registers = QByteArray::fromHex("FF01FF02FF03FF04FF05");
    TypeAt(config, 0x12, QString::fromLatin1(registers.toHex()));
    dlg.Click(kWriteConfig);
    ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    config.LoadBytes(QByteArray(128, '\0'));
    dlg.Click(kReadConfig);
    EXPECT_EQ(ViewBytes(config).mid(0x12, 10), registers);

    dlg.SetDlgItemText(kPassword, "FFFFFF");
    TypeAt(user, 0x0E, "CAFEBABE");
    dlg.Click(kWriteUser);
    ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    user.LoadBytes(QByteArray(256, '\0'));
    dlg.Click(kReadUser);
    ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    EXPECT_EQ(ViewBytes(user).mid(0x0C, 8), QByteArray::fromHex("FFFFCAFEBABEFFFF"));
}

// Authenticate pressed again and again, each time with a new Q0: the panel
// reads Ci, sends Q1, reads Ci back and finds the cryptogram that follows,
// so every press ends in OK; the Ci the card holds after each follows the
// sequence of the tests' own host cipher, from the published first step on.
TEST_F(ContactEndToEndTest, At1608PanelChecksTheCardsNewCryptogramOverSuccessiveAuthentications) {
    using namespace ids::at1608;
    using Host = testing_support::At88HostCipher;
    Bench({"reset"});
    PutInSlot("demo-1608");
    CAt1608Dlg dlg;
    ASSERT_TRUE(dlg.Create(testing_support::TestContext()));
    dlg.Click(kReset);
    ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
    const char *const gc = "4F794A463FF81D81";
    dlg.SetDlgItemText(kGc, gc);
    dlg.SetDlgItemText(kSecureCode, "FFFFFF");
    Host::Block ci = Host::block("FFFFFFFFFFFFFFFF");
    const char *const randomNumbers[] = {"1234567812345678", "0000000000000000", "8899AABBCCDDEEFF", "1234567812345678"};
    for (const char *q0 : randomNumbers) {
        SCOPED_TRACE(q0);
        dlg.SetDlgItemText(kQ0, q0);
        dlg.Click(kAuthenticate);
        ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
        ASSERT_EQ(sink.log.size(), 3u);
        EXPECT_EQ(sink.log[2].first, "AT1608_Read") << "Ci read back after the authentication";
        ci = Host::run(ci, Host::block(gc), Host::block(q0)).nextCi;
        dlg.Click(kReadConfig);
        ASSERT_EQ(sink.hint, Msg(MsgId::Ok));
        EXPECT_EQ(ViewBytes(*dlg.Item<CHexView>(kConfigView)).mid(0x28, 8).toHex().toUpper().toStdString(),
                  Host::hex(ci));
    }
}

} // namespace
