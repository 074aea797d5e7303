// The settings and test panels on the real driver library with a temporary
// bench: the demo reader on port 0 with a Mifare Classic 1K card in the field.
#include "ui/settings/T135_PortSetIds.h"
#include "ui/settings/T158_TestIds.h"
#include "ui/settings/CPortSetDlg.h"
#include "ui/settings/CTestDlg.h"

#include "app/ReaderDriver.h"
#include "app/Settings.h"
#include "support/PortState.h"
#include "support/RecordingHost.h"
#include "support/RecordingSink.h"
#include "ui/shell/CHexEdit.h"
#include "ui/shell/CResultList.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ShellContext.h"

#include <QDateEdit>
#include <QDir>
#include <QTemporaryDir>
#include <QTimeEdit>

#include <gtest/gtest.h>

using testing_support::RecordingHost;
using testing_support::RecordingSink;

using namespace ids::port_set;

namespace {

class SettingsEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_benchDir.isValid());
        qputenv("VORLIX_BENCH", QDir(m_benchDir.path()).filePath("bench.json").toLocal8Bit());
        const QString bin = qEnvironmentVariable("TOLVANE_BIN_DIR");
        ASSERT_FALSE(bin.isEmpty()) << "TOLVANE_BIN_DIR names the folder of libVorlix.so";
        ASSERT_TRUE(TheDriver().Bind(QDir(bin).filePath("libVorlix.so")));
        TheSettings() = Settings{};
        TheSettings().ComPort = 0;
        TheSettings().BaudRate = 1;
        testing_support::SetPortOpen(false);
    }
    void TearDown() override {
        if (ThePort().IsOpen() && TheDriver().rf_close_com) TheDriver().rf_close_com();
        testing_support::SetPortOpen(false);
        TheDriver().Release();
        qunsetenv("VORLIX_BENCH");
    }

    QTemporaryDir m_benchDir;
    RecordingHost host;
    RecordingSink sink;
};

TEST_F(SettingsEndToEndTest, SettingsPanelConnectsAndTalksToTheReader) {
    CPortSetDlg dlg;
    ASSERT_TRUE(dlg.Create(testing_support::TestContext()));

    dlg.Click(kConnect);
    ASSERT_EQ(sink.hint, Msg(49));
    EXPECT_TRUE(ThePort().IsOpen());
    EXPECT_EQ(sink.port, 0);
    EXPECT_EQ(sink.baud, 14400);

    dlg.Click(kGetInfo);
    EXPECT_EQ(sink.hint, Msg(50));
    EXPECT_EQ(dlg.GetDlgItemText(kModel), QStringLiteral("VRL-6F Vorlix virtual reader"));
    EXPECT_EQ(dlg.GetDlgItemText(kLibVersion), QStringLiteral("1.0"));
    for (int id = kFirstSupportCard; id < kFirstSupportCard + kSupportCardCount; ++id)
        EXPECT_TRUE(dlg.IsChecked(id)) << id;

    dlg.Click(kReadMark);
    EXPECT_EQ(dlg.GetDlgItemText(kDeviceMark), QStringLiteral("0100"));
    dlg.SetDlgItemText(kDeviceMark, "3412");
    dlg.Click(kWriteMark);
    EXPECT_EQ(sink.hint, Msg(53));
    dlg.SetDlgItemText(kDeviceMark, "");
    dlg.Click(kReadMark);
    EXPECT_EQ(dlg.GetDlgItemText(kDeviceMark), QStringLiteral("3412"));

    dlg.SetDlgItemText(kBeepTime, "0A");
    dlg.Click(kBeep);
    EXPECT_EQ(sink.hint, Msg(54));
    dlg.Click(kAntenna);
    EXPECT_EQ(sink.hint, Msg(55));
    dlg.SelectIndex(kLightColour, 2);
    dlg.Click(kLight);
    EXPECT_EQ(sink.hint, Msg(56));
}

TEST_F(SettingsEndToEndTest, TheClockWrittenIsTheClockReadBack) {
    CPortSetDlg dlg;
    ASSERT_TRUE(dlg.Create(testing_support::TestContext()));
    dlg.Click(kConnect);
    ASSERT_TRUE(ThePort().IsOpen());

    const QDate date(2031, 5, 6); // a Tuesday
    const QTime time(10, 20, 30);
    dlg.DatePicker()->setDate(date);
    dlg.TimePicker()->setTime(time);
    dlg.Click(kWriteClock);
    ASSERT_EQ(sink.log, (std::vector<std::pair<QString, int>>{{"WriteTime", 0}}));

    dlg.DatePicker()->setDate(QDate(2001, 1, 1));
    dlg.Click(kReadClock);
    ASSERT_EQ(sink.log, (std::vector<std::pair<QString, int>>{{"ReadTime", 0}}));
    EXPECT_EQ(dlg.DatePicker()->date(), date);
    // The reader's clock runs on from the time written.
    EXPECT_GE(time.secsTo(dlg.TimePicker()->time()), 0);
    EXPECT_LE(time.secsTo(dlg.TimePicker()->time()), 60);
    EXPECT_EQ(dlg.GetDlgItemText(kWeekday), QStringLiteral("星期 2 "));
}

TEST_F(SettingsEndToEndTest, TestPanelSendsRequestAndAnticollision) {
    ASSERT_EQ(TheDriver().rf_init_com(0, 14400), 0);
    testing_support::SetPortOpen(true);
    CTestDlg dlg;
    ASSERT_TRUE(dlg.Create(testing_support::TestContext()));
    auto *results = dlg.Item<CResultList>(ids::test::kResults);

    dlg.SetDlgItemText(ids::test::kData, "26"); // REQA
    dlg.Click(ids::test::kSend);
    EXPECT_EQ(sink.hint, Msg(3));
    ASSERT_EQ(results->LineCount(), 1);
    EXPECT_EQ(results->LineAt(0), QStringLiteral("0400")) << "the ATQA of a Classic 1K";

    dlg.SetDlgItemText(ids::test::kData, "9320"); // anticollision, cascade level 1
    dlg.Click(ids::test::kSend);
    ASSERT_EQ(results->LineCount(), 2);
    EXPECT_EQ(results->LineAt(1), QStringLiteral("5C3E9A21D9")) << "the demo card's UID and its check byte";
}

} // namespace
