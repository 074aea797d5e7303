// The Mifare panels on the real driver library with a temporary bench: the
// 1K panel on the demo card, the 4K and UltraLight panels on the demo cards
// placed in the field with vorlix-bench. Every operation goes through the
// panel's buttons, and what is written is read back through the panel.
#include "QStringPrinter.h"
#include "app/ReaderDriver.h"
#include "support/PortState.h"
#include "support/RecordingHost.h"
#include "support/RecordingSink.h"
#include "ui/panels/iso14443a/CMifareS50Dlg.h"
#include "ui/panels/iso14443a/CMifareS70Dlg.h"
#include "ui/panels/iso14443a/CUltraLightDlg.h"
#include "ui/shell/Messages.h"
#include "ui/shell/Reporting.h"

#include <QComboBox>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using testing_support::RecordingHost;
using testing_support::RecordingSink;

namespace {

const QString kTransportKey = QStringLiteral("FFFFFFFFFFFF");

class MifareEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        binDir = qEnvironmentVariable("TOLVANE_BIN_DIR");
        ASSERT_FALSE(binDir.isEmpty()) << "TOLVANE_BIN_DIR names the folder of libVorlix.so";
        qputenv("VORLIX_BENCH", dir.filePath("bench.json").toLocal8Bit());
        ASSERT_TRUE(TheDriver().Bind(binDir + "/libVorlix.so"));
        g_nLanguage = 0;
    }
    void TearDown() override {
        if (TheDriver().rf_close_com) TheDriver().rf_close_com();
        testing_support::SetPortOpen(false);
        TheDriver().Release();
        qunsetenv("VORLIX_BENCH");
    }

    // Runs vorlix-bench on the test's bench; the reader sees the change at the next port opening.
    void Bench(const QStringList &args) {
        QProcess tool;
        tool.start(binDir + "/vorlix-bench", args);
        ASSERT_TRUE(tool.waitForFinished(10000)) << args.join(' ').toStdString();
        ASSERT_EQ(tool.exitCode(), 0) << args.join(' ').toStdString() << ": "
                                      << tool.readAllStandardError().toStdString();
    }
    void OpenPort() {
        ASSERT_EQ(TheDriver().rf_init_com(0, 14400), 0);
        testing_support::SetPortOpen(true);
    }
    // Only this card in the field.
    void PutInField(const QString &card) {
        Bench({"place", card, "field"});
        Bench({"remove", "demo-1k"});
    }

    template <class Panel>
    void Choose(Panel &dlg, int listId, int value) {
        const int index = dlg.Combo(listId)->findData(value);
        ASSERT_GE(index, 0);
        dlg.SelectAndNotify(listId, index);
    }

    QTemporaryDir dir;
    QString binDir;
    RecordingHost host;
    RecordingSink sink;
};

TEST_F(MifareEndToEndTest, OneKilobytePanelFindsReadsWritesAndRunsThePurse) {
    OpenPort();
    CMifareS50Dlg dlg;
    ASSERT_TRUE(dlg.Create());

    dlg.Click(1010);
    ASSERT_EQ(sink.hint, Msg(3));
    EXPECT_EQ(dlg.GetDlgItemText(1049), "5C3E9A21");

    // Sector 0 in window 1: the manufacturer block starts with the serial number;
    // in the transport trailer key A reads as zeros and key B as it is.
    dlg.SetDlgItemText(1004, kTransportKey);
    dlg.Click(1070);
    ASSERT_EQ(sink.hint, Msg(13));
    EXPECT_TRUE(dlg.GetDlgItemText(1076).startsWith("5C3E9A21"));
    EXPECT_EQ(dlg.GetDlgItemText(1085), "000000000000");
    EXPECT_EQ(dlg.GetDlgItemText(1086), "FF078069");
    EXPECT_EQ(dlg.GetDlgItemText(1087), "FFFFFFFFFFFF");

    // Block 1 of sector 1 in window 2, then read back.
    dlg.SetDlgItemText(1005, kTransportKey);
    Choose(dlg, 1062, 1);
    Choose(dlg, 1095, 1);
    dlg.SetDlgItemText(1081, "00112233445566778899AABBCCDDEEFF");
    dlg.Click(1074);
    ASSERT_EQ(sink.hint, Msg(15));
    dlg.SetDlgItemText(1081, "");
    dlg.Click(1071);
    ASSERT_EQ(sink.hint, Msg(13));
    EXPECT_EQ(dlg.GetDlgItemText(1081), "00112233445566778899AABBCCDDEEFF");
    EXPECT_EQ(dlg.GetDlgItemText(1079), "00000000000000000000000000000000");

    // The purse on sector 2 block 0.
    dlg.SetDlgItemText(1053, kTransportKey);
    Choose(dlg, 1050, 2);
    Choose(dlg, 1058, 0);
    const struct {
        int button;
        const char *value;
        int message;
    } steps[] = {{1056, "1000", 9}, {1057, "50", 10}, {1059, "30", 11}};
    for (const auto &s : steps) {
        dlg.SetDlgItemText(1054, s.value);
        dlg.Click(s.button);
        EXPECT_EQ(sink.hint, Msg(s.message)) << s.button;
    }
    dlg.Click(1060);
    EXPECT_EQ(sink.hint, Msg(12));
    EXPECT_EQ(dlg.GetDlgItemText(1054), "1020");
    EXPECT_EQ(dlg.GetDlgItemText(1055), "FC030000");

    // Halted, the card no longer answers: the next read finds it again after the failure.
    dlg.Click(1237);
    EXPECT_EQ(sink.hint, Msg(3));
    dlg.Click(1070);
    EXPECT_TRUE(sink.hint.startsWith("Error: ")) << sink.hint.toStdString();
    EXPECT_FALSE(dlg.m_bCardSelected);
    dlg.Click(1070);
    EXPECT_EQ(sink.hint, Msg(13));
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(MifareEndToEndTest, WrongKeyFailsTheAuthenticationOnTheCard) {
    OpenPort();
    CMifareS50Dlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.SetDlgItemText(1004, "A0A1A2A3A4A5");
    dlg.Click(1070);
    EXPECT_TRUE(sink.hint.startsWith("Error: ")) << sink.hint.toStdString();
    EXPECT_TRUE(sink.hint.endsWith("rf_M1_authentication2")) << sink.hint.toStdString();
    EXPECT_FALSE(dlg.m_bCardSelected);
}

TEST_F(MifareEndToEndTest, FourKilobytePanelWorksOnLargeAndSmallSectors) {
    PutInField("demo-4k");
    OpenPort();
    CMifareS70Dlg dlg;
    ASSERT_TRUE(dlg.Create());

    dlg.Click(1010);
    ASSERT_EQ(sink.hint, Msg(3));
    EXPECT_EQ(dlg.GetDlgItemText(1049), "7D10E462");

    // Block 14 of sector 39, the last data block of the card, then read back.
    dlg.SetDlgItemText(1005, kTransportKey);
    Choose(dlg, 1062, 39);
    Choose(dlg, 1095, 14);
    dlg.SetDlgItemText(1114, "0102030405060708090A0B0C0D0E0F10");
    dlg.Click(1074);
    ASSERT_EQ(sink.hint, Msg(15));
    dlg.SetDlgItemText(1114, "");
    dlg.Click(1071);
    ASSERT_EQ(sink.hint, Msg(13));
    EXPECT_EQ(sink.log.size(), 17u) << "one authentication and 16 reads";
    EXPECT_EQ(dlg.GetDlgItemText(1114), "0102030405060708090A0B0C0D0E0F10");
    EXPECT_EQ(dlg.GetDlgItemText(1092), "FF078069");

    // Window 1 on sector 31.
    dlg.SetDlgItemText(1004, kTransportKey);
    Choose(dlg, 1061, 31);
    Choose(dlg, 1094, 2);
    dlg.SetDlgItemText(1078, "CAFE");
    dlg.Click(1073);
    ASSERT_EQ(sink.hint, Msg(15));
    dlg.Click(1070);
    EXPECT_EQ(dlg.GetDlgItemText(1078), "CAFE0000000000000000000000000000");

    // The purse on sector 31 block 1.
    dlg.SetDlgItemText(1053, kTransportKey);
    Choose(dlg, 1050, 31);
    Choose(dlg, 1058, 1);
    dlg.SetDlgItemText(1054, "-7");
    dlg.Click(1056);
    EXPECT_EQ(sink.hint, Msg(9));
    dlg.SetDlgItemText(1054, "10");
    dlg.Click(1057);
    EXPECT_EQ(sink.hint, Msg(10));
    dlg.SetDlgItemText(1054, "1");
    dlg.Click(1059);
    EXPECT_EQ(sink.hint, Msg(11));
    dlg.Click(1060);
    EXPECT_EQ(sink.hint, Msg(12));
    EXPECT_EQ(dlg.GetDlgItemText(1054), "2");
}

TEST_F(MifareEndToEndTest, UltraLightPanelFindsReadsWritesAndHalts) {
    PutInField("demo-ul");
    OpenPort();
    CUltraLightDlg dlg;
    ASSERT_TRUE(dlg.Create());

    dlg.Click(1077);
    ASSERT_EQ(sink.hint, Msg(3));
    EXPECT_EQ(dlg.GetDlgItemText(1079), "04A35B12C46F80");

    dlg.Click(1080);
    ASSERT_EQ(sink.hint, Msg(13));
    EXPECT_TRUE(dlg.GetDlgItemText(1082).startsWith("04A35B"));
    EXPECT_EQ(dlg.GetDlgItemText(1083), "12C46F80");
    EXPECT_EQ(dlg.GetDlgItemText(1085), "0000") << "lock bytes of a blank card";

    Choose(dlg, 1078, 5);
    dlg.SetDlgItemText(1088, "DEADBEEF");
    dlg.Click(1081);
    ASSERT_EQ(sink.hint, Msg(15));
    dlg.SetDlgItemText(1088, "");
    dlg.Click(1080);
    EXPECT_EQ(dlg.GetDlgItemText(1088), "DEADBEEF");

    dlg.Click(1063);
    EXPECT_EQ(sink.hint, Msg(3));
    dlg.Click(1066);
    EXPECT_TRUE(sink.hint.startsWith("Error: ")) << "a halted card does not answer the idle request";
    dlg.Click(1077);
    EXPECT_EQ(sink.hint, Msg(3)) << "the field reset wakes it";
}

} // namespace
