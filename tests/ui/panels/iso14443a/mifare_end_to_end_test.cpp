// The Mifare panels on the real driver library with a temporary bench: the
// 1K panel on the demo card, the 4K and UltraLight panels on the demo cards
// placed in the field with vorlix-bench. Every operation goes through the
// panel's buttons, and what is written is read back through the panel.
#include "QStringPrinter.h"
#include "support/BenchPanelTest.h"
#include "app/ReaderDriver.h"
#include "support/PortState.h"
#include "support/RecordingHost.h"
#include "support/RecordingSink.h"
#include "ui/panels/iso14443a/T104_MifareS50Ids.h"
#include "ui/panels/iso14443a/T143_UltraLightIds.h"
#include "ui/panels/iso14443a/T157_MifareS70Ids.h"
#include "ui/panels/iso14443a/CMifareS50Dlg.h"
#include "ui/panels/iso14443a/CMifareS70Dlg.h"
#include "ui/panels/iso14443a/CUltraLightDlg.h"
#include "ui/shell/CCardMemory.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ShellContext.h"

#include <QComboBox>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using testing_support::RecordingHost;
using testing_support::RecordingSink;

namespace {

const QString kTransportKey = QStringLiteral("FFFFFFFFFFFF");

using MifareEndToEndTest = testing_support::BenchPanelTest;

TEST_F(MifareEndToEndTest, OneKilobytePanelFindsReadsWritesAndRunsThePurse) {
    using namespace ids::mifare_s50;
    OpenPort();
    CMifareS50Dlg dlg;
    ASSERT_TRUE(dlg.Create(testing_support::TestContext()));

    dlg.Click(kRequest);
    ASSERT_EQ(sink.hint, Msg(3));
    EXPECT_EQ(dlg.GetDlgItemText(kSerial), "5C3E9A21");

    // Sector 0 in window 1: the manufacturer block starts with the serial number;
    // in the transport trailer key A reads as zeros and key B as it is.
    dlg.SetDlgItemText(kWindows[0].key, kTransportKey);
    dlg.Click(kWindows[0].read);
    ASSERT_EQ(sink.hint, Msg(13));
    EXPECT_TRUE(dlg.GetDlgItemText(kWindows[0].dataRows[0]).startsWith("5C3E9A21"));
    EXPECT_EQ(dlg.GetDlgItemText(kWindows[0].trailerKeyA), "000000000000");
    EXPECT_EQ(dlg.GetDlgItemText(kWindows[0].trailerAccessBits), "FF078069");
    EXPECT_EQ(dlg.GetDlgItemText(kWindows[0].trailerKeyB), "FFFFFFFFFFFF");

    // Block 1 of sector 1 in window 2, then read back.
    dlg.SetDlgItemText(kWindows[1].key, kTransportKey);
    Choose(dlg, kWindows[1].sectorList, 1);
    Choose(dlg, kWindows[1].blockList, 1);
    dlg.SetDlgItemText(kWindows[1].dataRows[1], "00112233445566778899AABBCCDDEEFF");
    dlg.Click(kWindows[1].write);
    ASSERT_EQ(sink.hint, Msg(15));
    dlg.SetDlgItemText(kWindows[1].dataRows[1], "");
    dlg.Click(kWindows[1].read);
    ASSERT_EQ(sink.hint, Msg(13));
    EXPECT_EQ(dlg.GetDlgItemText(kWindows[1].dataRows[1]), "00112233445566778899AABBCCDDEEFF");
    EXPECT_EQ(dlg.GetDlgItemText(kWindows[1].dataRows[0]), "00000000000000000000000000000000");

    // The purse on sector 2 block 0.
    dlg.SetDlgItemText(kPurseKey, kTransportKey);
    Choose(dlg, kPurseSector, 2);
    Choose(dlg, kPurseBlock, 0);
    const struct {
        int button;
        const char *value;
        int message;
    } steps[] = {{kInitialize, "1000", 9}, {kIncrement, "50", 10}, {kDecrement, "30", 11}};
    for (const auto &s : steps) {
        dlg.SetDlgItemText(kValueDec, s.value);
        dlg.Click(s.button);
        EXPECT_EQ(sink.hint, Msg(s.message)) << s.button;
    }
    dlg.Click(kBalance);
    EXPECT_EQ(sink.hint, Msg(12));
    EXPECT_EQ(dlg.GetDlgItemText(kValueDec), "1020");
    EXPECT_EQ(dlg.GetDlgItemText(kValueHex), "FC030000");

    // Halted, the card no longer answers: the next read finds it again after the failure.
    dlg.Click(kHalt);
    EXPECT_EQ(sink.hint, Msg(3));
    dlg.Click(kWindows[0].read);
    EXPECT_TRUE(sink.hint.startsWith("Error: ")) << sink.hint.toStdString();
    EXPECT_FALSE(dlg.IsCardSelected());
    dlg.Click(kWindows[0].read);
    EXPECT_EQ(sink.hint, Msg(13));
    EXPECT_TRUE(host.boxes.empty());
}

// The 1K panel keeps the whole card as one memory: a sector read becomes
// known there, the window's fields show the memory (a change made to it,
// as a loaded image would make, shows at once) and a write sends the
// block from it and counts it as what the card holds.
TEST_F(MifareEndToEndTest, OneKilobytePanelReadsIntoItsCardMemoryAndWritesFromIt) {
    using namespace ids::mifare_s50;
    OpenPort();
    CMifareS50Dlg dlg;
    ASSERT_TRUE(dlg.Create(testing_support::TestContext()));
    const std::vector<NamedCardMemory> memories = dlg.CardMemories();
    ASSERT_EQ(memories.size(), 1u);
    CCardMemory &memory = *memories.front().memory;
    ASSERT_EQ(memory.size(), 1024u); // 16 sectors of 4 blocks of 16 bytes
    dlg.Click(kRequest);
    ASSERT_EQ(sink.hint, Msg(3));

    const auto &w = kWindows[0];
    dlg.SetDlgItemText(w.key, kTransportKey);
    Choose(dlg, w.sectorList, 1);
    dlg.Click(w.read);
    ASSERT_EQ(sink.hint, Msg(13));
    for (std::size_t i = 0; i < memory.size(); ++i)
        ASSERT_EQ(memory.known(i), i >= 64 && i < 128) << "byte " << i; // sector 1 alone
    // The transport trailer: key A reads as zeros, the access bits FF078069, key B as it is.
    EXPECT_EQ(memory.bytes(112, 16), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0xFF, 0x07, 0x80, 0x69, 0xFF, 0xFF,
                                                           0xFF, 0xFF, 0xFF, 0xFF}));

    std::vector<uint8_t> block(16);
    for (int i = 0; i < 16; ++i) block[i] = static_cast<uint8_t>(0xA0 + i);
    memory.edit(80, block); // sector 1, block 1
    EXPECT_EQ(dlg.GetDlgItemText(w.dataRows[1]), "A0A1A2A3A4A5A6A7A8A9AAABACADAEAF");
    dlg.SetDlgItemText(w.dataRows[2], "0102"); // the operator types a short block
    EXPECT_EQ(memory.bytes(96, 3), (std::vector<uint8_t>{1, 2, 0}));
    EXPECT_TRUE(memory.changed(96 + 15));

    Choose(dlg, w.blockList, 1);
    dlg.Click(w.write);
    ASSERT_EQ(sink.hint, Msg(15));
    EXPECT_EQ(memory.changedRanges(), (std::vector<CCardMemory::Range>{{96, 16}})) << "block 2 is not written yet";
    Choose(dlg, w.blockList, 2);
    dlg.Click(w.write);
    ASSERT_EQ(sink.hint, Msg(15));
    EXPECT_FALSE(memory.hasChanges());

    // Another window reads the sector back from the card.
    const auto &w2 = kWindows[1];
    dlg.SetDlgItemText(w2.key, kTransportKey);
    Choose(dlg, w2.sectorList, 1);
    dlg.Click(w2.read);
    ASSERT_EQ(sink.hint, Msg(13));
    EXPECT_EQ(dlg.GetDlgItemText(w2.dataRows[1]), "A0A1A2A3A4A5A6A7A8A9AAABACADAEAF");
    EXPECT_EQ(dlg.GetDlgItemText(w2.dataRows[2]), "01020000000000000000000000000000");
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(MifareEndToEndTest, WrongKeyFailsTheAuthenticationOnTheCard) {
    using namespace ids::mifare_s50;
    OpenPort();
    CMifareS50Dlg dlg;
    ASSERT_TRUE(dlg.Create(testing_support::TestContext()));
    dlg.SetDlgItemText(kWindows[0].key, "A0A1A2A3A4A5");
    dlg.Click(kWindows[0].read);
    EXPECT_TRUE(sink.hint.startsWith("Error: ")) << sink.hint.toStdString();
    EXPECT_TRUE(sink.hint.endsWith("rf_M1_authentication2")) << sink.hint.toStdString();
    EXPECT_FALSE(dlg.IsCardSelected());
}

TEST_F(MifareEndToEndTest, FourKilobytePanelWorksOnLargeAndSmallSectors) {
    using namespace ids::mifare_s70;
    PutInField("demo-4k");
    OpenPort();
    CMifareS70Dlg dlg;
    ASSERT_TRUE(dlg.Create(testing_support::TestContext()));

    dlg.Click(kRequest);
    ASSERT_EQ(sink.hint, Msg(3));
    EXPECT_EQ(dlg.GetDlgItemText(kSerial), "7D10E462");

    // Block 14 of sector 39, the last data block of the card, then read back.
    dlg.SetDlgItemText(kLargeWindow.key, kTransportKey);
    Choose(dlg, kLargeWindow.sectorList, 39);
    Choose(dlg, kLargeWindow.blockList, 14);
    dlg.SetDlgItemText(kLargeWindow.dataRows[14], "0102030405060708090A0B0C0D0E0F10");
    dlg.Click(kLargeWindow.write);
    ASSERT_EQ(sink.hint, Msg(15));
    dlg.SetDlgItemText(kLargeWindow.dataRows[14], "");
    dlg.Click(kLargeWindow.read);
    ASSERT_EQ(sink.hint, Msg(13));
    EXPECT_EQ(sink.log.size(), 17u) << "one authentication and 16 reads";
    EXPECT_EQ(dlg.GetDlgItemText(kLargeWindow.dataRows[14]), "0102030405060708090A0B0C0D0E0F10");
    EXPECT_EQ(dlg.GetDlgItemText(kLargeWindow.trailerAccessBits), "FF078069");

    // Window 1 on sector 31.
    dlg.SetDlgItemText(kSmallWindow.key, kTransportKey);
    Choose(dlg, kSmallWindow.sectorList, 31);
    Choose(dlg, kSmallWindow.blockList, 2);
    dlg.SetDlgItemText(kSmallWindow.dataRows[2], "CAFE");
    dlg.Click(kSmallWindow.write);
    ASSERT_EQ(sink.hint, Msg(15));
    dlg.Click(kSmallWindow.read);
    EXPECT_EQ(dlg.GetDlgItemText(kSmallWindow.dataRows[2]), "CAFE0000000000000000000000000000");

    // The purse on sector 31 block 1.
    dlg.SetDlgItemText(kPurseKey, kTransportKey);
    Choose(dlg, kPurseSector, 31);
    Choose(dlg, kPurseBlock, 1);
    dlg.SetDlgItemText(kValueDec, "-7");
    dlg.Click(kInitialize);
    EXPECT_EQ(sink.hint, Msg(9));
    dlg.SetDlgItemText(kValueDec, "10");
    dlg.Click(kIncrement);
    EXPECT_EQ(sink.hint, Msg(10));
    dlg.SetDlgItemText(kValueDec, "1");
    dlg.Click(kDecrement);
    EXPECT_EQ(sink.hint, Msg(11));
    dlg.Click(kBalance);
    EXPECT_EQ(sink.hint, Msg(12));
    EXPECT_EQ(dlg.GetDlgItemText(kValueDec), "2");
}

TEST_F(MifareEndToEndTest, UltraLightPanelFindsReadsWritesAndHalts) {
    using namespace ids::ultralight;
    PutInField("demo-ul");
    OpenPort();
    CUltraLightDlg dlg;
    ASSERT_TRUE(dlg.Create(testing_support::TestContext()));

    dlg.Click(kRequestAll);
    ASSERT_EQ(sink.hint, Msg(3));
    EXPECT_EQ(dlg.GetDlgItemText(kSerial), "04A35B12C46F80");

    dlg.Click(kReadCard);
    ASSERT_EQ(sink.hint, Msg(13));
    EXPECT_TRUE(dlg.GetDlgItemText(kPage0).startsWith("04A35B"));
    EXPECT_EQ(dlg.GetDlgItemText(kPage1), "12C46F80");
    EXPECT_EQ(dlg.GetDlgItemText(kPage2High), "0000") << "lock bytes of a blank card";

    Choose(dlg, kPageList, 5);
    dlg.SetDlgItemText(PageField(5), "DEADBEEF");
    dlg.Click(kWritePage);
    ASSERT_EQ(sink.hint, Msg(15));
    dlg.SetDlgItemText(PageField(5), "");
    dlg.Click(kReadCard);
    EXPECT_EQ(dlg.GetDlgItemText(PageField(5)), "DEADBEEF");

    dlg.Click(kHalt);
    EXPECT_EQ(sink.hint, Msg(3));
    dlg.Click(kRequestIdle);
    EXPECT_TRUE(sink.hint.startsWith("Error: ")) << "a halted card does not answer the idle request";
    dlg.Click(kRequestAll);
    EXPECT_EQ(sink.hint, Msg(3)) << "the field reset wakes it";
}

} // namespace
