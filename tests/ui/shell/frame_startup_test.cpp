// The start-up connect, Connect and Disconnect, closing, the splitter, the
// status panel bar, and the Help and Background commands.
#include "FrameFixture.h"
#include "support/TestContext.h"

#include "ui/shell/CAboutDlg.h"
#include "ui/shell/CConnectSplash.h"
#include "ui/shell/CProcessView.h"
#include "ui/shell/CStatusPanelBar.h"
#include "ui/shell/CTolvaneView.h"
#include "ui/shell/MenuResource.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QSplitter>
#include <QTimer>

#include <functional>

using namespace frame_test;
using testing_support::ScriptedDriver;

namespace {
bool SplashIsUp() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<CConnectSplash *>(w)) return true;
    return false;
}

std::vector<long long> ArgsOf(const ScriptedDriver &drv, const std::string &name) {
    for (const auto &c : drv.calls)
        if (c.name == name) return c.args;
    return {};
}
} // namespace

TEST_F(FrameTest, StartupConnectOpensTheStoredPortAtTheStoredRate) {
    TheSettings().ComPort = 3;
    TheSettings().BaudRate = 6;
    bool splashDuringCall = false;
    m_driver.on<&CReaderDriver::rf_init_com>([&](int, int32_t) {
        splashDuringCall = SplashIsUp();
        return 0;
    });
    CMainFrame &frame = StartedFrame();
    frame.ConnectAtStartup();

    EXPECT_EQ(m_driver.names(), std::vector<std::string>{"rf_init_com"});
    EXPECT_EQ(ArgsOf(m_driver, "rf_init_com"), (std::vector<long long>{3, 115200}));
    EXPECT_TRUE(splashDuringCall);
    EXPECT_FALSE(SplashIsUp());
    EXPECT_TRUE(ThePort().IsOpen());
    EXPECT_EQ(frame.LogView()->LineCount(), 1);
    EXPECT_EQ(frame.StatusPanelBar()->ValueText(CStatusPanelBar::kHintValue), ""); // nothing reported
    EXPECT_TRUE(m_host.beeps.empty());
    EXPECT_FALSE(frame.FindCommand(menucmd::kConnect)->isEnabled());
}

TEST_F(FrameTest, StartupConnectThatFailsClosesThePortAndReportsPortNotOpen) {
    m_driver.setStatus("rf_init_com", 0x83);
    CMainFrame &frame = StartedFrame();
    frame.ConnectAtStartup();

    EXPECT_EQ(m_driver.names(), (std::vector<std::string>{"rf_init_com", "rf_close_com"}));
    EXPECT_EQ(ArgsOf(m_driver, "rf_init_com"), (std::vector<long long>{0, 14400})); // the defaults
    EXPECT_FALSE(ThePort().IsOpen());
    EXPECT_EQ(frame.StatusPanelBar()->ValueText(CStatusPanelBar::kHintValue), "Error: 端口未打开: 83");
    EXPECT_EQ(m_host.beeps, std::vector<unsigned>{platform::MB_ICONQUESTION});
    EXPECT_EQ(frame.LogView()->LineCount(), 1);
    EXPECT_FALSE(SplashIsUp());
    EXPECT_TRUE(frame.FindCommand(menucmd::kConnect)->isEnabled());
}

TEST_F(FrameTest, ConnectAndDisconnectCommandsReportInTheHintWithoutLogging) {
    struct Case {
        int initStatus;
        bool open;
        const char *hint;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {0, true, "连接操作成功", {"rf_init_com"}},
        {1, false, "Error: 打开端口连接失败: 1 (端口未打开, 请先连接读写器)", {"rf_init_com", "rf_close_com"}},
        {0x0C, false, "Error: 打开端口连接失败: c (端口被其他程序占用, 请关闭该程序或选择其他端口)",
         {"rf_init_com", "rf_close_com"}},
        {0x83, false, "Error: 打开端口连接失败: 83", {"rf_init_com", "rf_close_com"}},
    };
    for (const Case &c : cases) {
        m_driver.clearCalls();
        m_driver.setStatus("rf_init_com", c.initStatus);
        testing_support::SetPortOpen(false);
        CMainFrame &frame = MakeFrame();
        frame.FindCommand(menucmd::kConnect)->trigger();
        EXPECT_EQ(ThePort().IsOpen(), c.open);
        EXPECT_EQ(frame.StatusPanelBar()->ValueText(CStatusPanelBar::kHintValue), QString::fromUtf8(c.hint));
        EXPECT_EQ(m_driver.names(), c.calls);
        EXPECT_EQ(frame.LogView()->LineCount(), 0);
    }
}

TEST_F(FrameTest, DisconnectClosesThePortAndReportsIt) {
    CMainFrame &frame = MakeFrame();
    testing_support::SetPortOpen(true); // the menu follows the port without being asked
    EXPECT_TRUE(frame.FindCommand(menucmd::kDisconnect)->isEnabled());
    frame.FindCommand(menucmd::kDisconnect)->trigger();
    EXPECT_EQ(m_driver.names(), std::vector<std::string>{"rf_close_com"});
    EXPECT_FALSE(ThePort().IsOpen());
    EXPECT_EQ(frame.StatusPanelBar()->ValueText(CStatusPanelBar::kHintValue), "断开操作成功");
    EXPECT_TRUE(m_host.beeps.empty());
}

TEST_F(FrameTest, ClosingClosesThePortOnlyWhenItIsOpen) {
    CMainFrame &frame = MakeFrame();
    frame.close();
    EXPECT_TRUE(m_driver.names().empty());

    CMainFrame &open = MakeFrame();
    testing_support::SetPortOpen(true);
    open.FindCommand(menucmd::kExit)->trigger();
    EXPECT_EQ(m_driver.names(), std::vector<std::string>{"rf_close_com"});
    EXPECT_FALSE(ThePort().IsOpen());
}

TEST_F(FrameTest, UpperPaneHeightFollowsTheScreenHeight) {
    struct Case {
        int screenHeight;
        int upper;
    };
    for (Case c : {Case{768, 542}, Case{600, 408}, Case{1024, 747}}) {
        EXPECT_EQ(CMainFrame::IdealPanelHeight(c.screenHeight), c.upper);
        m_host.screen = QSize(1280, c.screenHeight);
        CMainFrame &frame = MakeFrame();
        frame.resize(1280, 1000);
        frame.show();
        QApplication::processEvents();
        EXPECT_EQ(frame.View()->height(), c.upper) << c.screenHeight;
        EXPECT_GT(frame.LogView()->height(), 50);
    }
}

TEST_F(FrameTest, LogPaneKeepsItsMinimumWhenTheWindowIsShort) {
    m_host.screen = QSize(1280, 1024);
    CMainFrame &frame = MakeFrame();
    frame.resize(800, 500);
    frame.show();
    QApplication::processEvents();
    EXPECT_GE(frame.LogView()->height(), 50);
    EXPECT_LT(frame.View()->height(), CMainFrame::IdealPanelHeight(1024));
}

TEST_F(FrameTest, StatusBarShowsPortBaudAndCardTypeInRedBesideBlackLabels) {
    TheSettings().ComPort = 2;
    TheSettings().BaudRate = 4;
    CMainFrame &frame = MakeFrame();
    CStatusPanelBar *bar = frame.StatusPanelBar();
    struct Field {
        int label;
        const char *labelText;
        int value;
        const char *valueText;
    };
    const Field fields[] = {{1227, "端口:", 1180, "COM2"}, {1228, "波特率:", 1181, "38400"},
                            {1231, "卡类型:", 1182, "Mifare_Std S50"}, {1232, "提示:", 1183, ""}};
    for (const Field &f : fields) {
        QLabel *label = bar->Control(f.label);
        QLabel *value = bar->Control(f.value);
        ASSERT_TRUE(label && value) << f.label;
        EXPECT_EQ(label->text(), QString::fromUtf8(f.labelText));
        EXPECT_EQ(value->text(), QString::fromUtf8(f.valueText));
        EXPECT_EQ(label->palette().color(label->foregroundRole()), QColor(0, 0, 0));
        EXPECT_EQ(value->palette().color(value->foregroundRole()), QColor(255, 0, 0));
        EXPECT_EQ(value->objectName(), QString::number(f.value));
    }
    EXPECT_EQ(bar->Control(1999), nullptr);

    testing_support::TestContext().ReportStatusText("读卡操作成功");
    EXPECT_EQ(bar->ValueText(1183), "读卡操作成功");
    testing_support::TestContext().Sink()->SetPortText(7);
    testing_support::TestContext().Sink()->SetBaudText(9600);
    EXPECT_EQ(bar->ValueText(1180), "COM7");
    EXPECT_EQ(bar->ValueText(1181), "9600");
}

namespace {
bool HasPixel(const QImage &image, const std::function<bool(QColor)> &match) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (match(QColor(image.pixel(x, y)))) return true;
    return false;
}
bool Reddish(QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; }
} // namespace

// What the bar shows, not only what its palette says.
TEST_F(FrameTest, StatusBarValuesAreDrawnRedAndLabelsNot) {
    CMainFrame &frame = MakeFrame();
    frame.resize(900, 600);
    frame.show();
    QApplication::processEvents();
    CStatusPanelBar *bar = frame.StatusPanelBar();
    for (int id : {1180, 1181, 1182}) EXPECT_TRUE(HasPixel(bar->Control(id)->grab().toImage(), Reddish)) << id;
    for (int id : {1227, 1228, 1231, 1232}) EXPECT_FALSE(HasPixel(bar->Control(id)->grab().toImage(), Reddish)) << id;
}

TEST_F(FrameTest, StatusBarDrawsAGreyAndWhiteLineAlongItsTop) {
    CMainFrame &frame = MakeFrame();
    frame.resize(900, 600);
    frame.show();
    QApplication::processEvents();
    const QImage bar = frame.StatusPanelBar()->grab().toImage();
    const int right = bar.width() - 5;
    EXPECT_EQ(QColor(bar.pixel(4, 0)), QColor(145, 145, 145));
    EXPECT_EQ(QColor(bar.pixel(right, 0)), QColor(145, 145, 145));
    EXPECT_EQ(QColor(bar.pixel(4, 1)), QColor(255, 255, 255));
    EXPECT_NE(QColor(bar.pixel(3, 0)), QColor(145, 145, 145));
    EXPECT_NE(QColor(bar.pixel(right + 1, 0)), QColor(145, 145, 145));
}

TEST_F(FrameTest, LogCallsOfTheReportersReachTheLogPane) {
    CMainFrame &frame = MakeFrame();
    testing_support::TestContext().AddLogLine("rf_request", 0);
    testing_support::TestContext().AddLogLine("rf_anticoll", 0x14);
    EXPECT_EQ(frame.LogView()->LineCount(), 2);
    testing_support::TestContext().ClearLog();
    EXPECT_EQ(frame.LogView()->LineCount(), 0);
}

TEST_F(FrameTest, HelpOpensTheHelpPageBesideTheExecutable) {
    CMainFrame &frame = MakeFrame();
    frame.FindCommand(menucmd::kHelpTopic)->trigger();
    EXPECT_EQ(m_host.opened, std::vector<QString>{m_exeDir.filePath("RFHELP.html")});
    EXPECT_EQ(frame.StatusPanelBar()->ValueText(CStatusPanelBar::kHintValue), ""); // nothing reported
}

TEST_F(FrameTest, BackgroundCommandStoresTheChosenIndexOnlyOnOk) {
    std::optional<int> answer;
    int offered = -1;
    CMainFrame &frame = MakeFrame([&](CShellContext &, QWidget *, int current) {
        offered = current;
        return answer;
    });
    TheSettings().CurBitmap = 4;
    answer = std::nullopt; // Cancel
    frame.FindCommand(menucmd::kSetBackground)->trigger();
    EXPECT_EQ(offered, 4);
    EXPECT_EQ(TheSettings().CurBitmap, 4u);
    answer = 9;
    frame.FindCommand(menucmd::kSetBackground)->trigger();
    EXPECT_EQ(TheSettings().CurBitmap, 9u);
}

TEST_F(FrameTest, AboutCommandShowsTheAboutBoxModally) {
    WriteFile(m_exeDir.filePath("AppConfig.ini"), "[AppInfo]\nSoftwareName=Tolvane\nAboutTitle=About it\n");
    CMainFrame &frame = MakeFrame();
    QString caption;
    QTimer::singleShot(0, [&caption] {
        if (auto *about = qobject_cast<CAboutDlg *>(QApplication::activeModalWidget())) {
            caption = about->windowTitle();
            about->accept();
        }
    });
    frame.FindCommand(menucmd::kAbout)->trigger();
    EXPECT_EQ(caption, "About it");
}

// After a failed connect the status bar names the port that was tried (the
// one shown before is closed too), and the hint says why in words.
TEST_F(FrameTest, AFailedConnectShowsThePortTriedAndWhyItFailed) {
    m_driver.setStatus("rf_init_com", 0x0C);
    TheSettings().ComPort = 3;
    TheSettings().BaudRate = 6;
    CMainFrame &frame = MakeFrame();
    frame.SetPortText(1);
    frame.FindCommand(menucmd::kConnect)->trigger();
    EXPECT_EQ(frame.StatusPanelBar()->ValueText(CStatusPanelBar::kPortValue), "COM3");
    EXPECT_EQ(frame.StatusPanelBar()->ValueText(CStatusPanelBar::kBaudValue), "115200");
    testing_support::TestContext().SetLanguage(1);
    frame.FindCommand(menucmd::kConnect)->trigger();
    EXPECT_EQ(frame.StatusPanelBar()->ValueText(CStatusPanelBar::kHintValue),
              "Error: Failed to open the port: c (another program holds the port: close it or choose another port)");
    testing_support::TestContext().SetLanguage(0);
}


namespace {
int VORLIX_API AcceptChoice(const char *) { return 0; }
int VORLIX_API ListNothing(char *, int, int *len) {
    *len = 1;
    return 0x0F;
}
// The driver offers the PC/SC choice while it lives.
struct ReaderChoiceOffered {
    ReaderChoiceOffered() {
        TheDriver().rf_pcsc_choose = &AcceptChoice;
        TheDriver().rf_pcsc_readers = &ListNothing;
    }
    ~ReaderChoiceOffered() {
        TheDriver().rf_pcsc_choose = nullptr;
        TheDriver().rf_pcsc_readers = nullptr;
    }
};
} // namespace

// A PC/SC reader in use is named where the port is, under a label of its
// own in either language, and the rate (which it has not) is hidden; a
// serial port chosen again brings port and rate back.
TEST_F(FrameTest, APcscReaderInUseIsNamedWhereThePortIs) {
    ReaderChoiceOffered offered;
    const QString reader = QStringLiteral("ACME Contactless Reader [PICC] 00 00");
    TheSettings().ComPort = 3;
    TheSettings().BaudRate = 6;
    TheSettings().PcscReader = reader;
    CMainFrame &frame = StartedFrame();
    CStatusPanelBar *bar = frame.StatusPanelBar();
    EXPECT_EQ(bar->ValueText(CStatusPanelBar::kPortValue), reader) << "shown from the start";

    frame.FindCommand(menucmd::kConnect)->trigger();
    EXPECT_EQ(ArgsOf(m_driver, "rf_init_com"), (std::vector<long long>{3, 115200}));
    EXPECT_EQ(bar->ValueText(1227), QStringLiteral("读卡器:"));
    EXPECT_EQ(bar->ValueText(CStatusPanelBar::kPortValue), reader);
    EXPECT_TRUE(bar->Control(1228)->isHidden());
    EXPECT_TRUE(bar->Control(CStatusPanelBar::kBaudValue)->isHidden());

    frame.FindCommand(menucmd::kLanguage)->trigger();
    ASSERT_EQ(testing_support::TestContext().Language(), 1u);
    EXPECT_EQ(frame.StatusPanelBar()->ValueText(1227), QStringLiteral("Reader:"));
    EXPECT_EQ(frame.StatusPanelBar()->ValueText(CStatusPanelBar::kPortValue), reader);

    TheSettings().PcscReader.clear();
    frame.FindCommand(menucmd::kDisconnect)->trigger();
    frame.FindCommand(menucmd::kConnect)->trigger();
    bar = frame.StatusPanelBar();
    EXPECT_EQ(bar->ValueText(1227), QStringLiteral("Port:"));
    EXPECT_EQ(bar->ValueText(CStatusPanelBar::kPortValue), "COM3");
    EXPECT_FALSE(bar->Control(1228)->isHidden());
    EXPECT_EQ(bar->ValueText(CStatusPanelBar::kBaudValue), "115200");
    testing_support::TestContext().SetLanguage(0);
}
