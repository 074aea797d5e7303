// The language entry of the Set menu: menus, status bar labels, the current
// panel's captions and the messages switch at once, and the choice is a
// setting that survives a restart.
#include "FrameFixture.h"
#include "support/TestContext.h"

#include "app/CTolvaneApp.h"
#include "app/ReaderDriver.h"
#include "platform/Host.h"
#include "ui/panels/contact/SamIds.h"
#include "ui/panels/iso14443a/T104_MifareS50Ids.h"
#include "ui/panels/contact/T150_At24Ids.h"
#include "ui/settings/T135_PortSetIds.h"
#include "support/HexViewTyping.h"
#include "support/PortState.h"
#include "ui/main/CardCatalog.h"
#include "ui/shell/CHexView.h"
#include "ui/shell/CProcessView.h"
#include "ui/shell/CResultList.h"
#include "ui/shell/CStatusPanelBar.h"
#include "ui/shell/CTolvaneView.h"
#include "ui/shell/CardTypes.h"
#include "ui/shell/MenuResource.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>

using namespace frame_test;

namespace {

QStringList TopLevelLabels(QMenuBar *bar) {
    QStringList out;
    for (QAction *a : bar->actions()) out << a->text();
    return out;
}

// What a person reads off the window in one language.
struct Looks {
    QStringList menus;
    const char *languageEntry; // the Set menu's entry that switches
    const char *portLabel;
    const char *hintLabel;
    const char *haltButton;    // the S50 panel's Halt button
    const char *disconnected;  // the hint after Disconnect
    const char *ok, *cancel;   // the standard buttons of a question box
};
const Looks kChinese{{"文件(&F)", "选择操作卡(&I)", "设置(&P)", "帮助(&H)"}, "English", "端口:", "提示:",
                     "休眠", "断开操作成功", "确定", "取消"};
const Looks kEnglish{{"File(&F)", "Choose Card(&I)", "Set(&P)", "Help(&H)"}, "中文", "Port:", "Memo:",
                     "Halt", "Disconnected", "OK", "Cancel"};

class LanguageTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_TRUE(m_config.isValid());
        m_oldConfig = qgetenv("TOLVANE_CONFIG_DIR");
        qputenv("TOLVANE_CONFIG_DIR", m_config.path().toUtf8());
    }
    void TearDown() override {
        FrameTest::TearDown();
        TheSettings() = Settings{};
        qputenv("TOLVANE_CONFIG_DIR", m_oldConfig);
    }

    // A frame on the program's own panels, showing the stored card type.
    CMainFrame &RealFrame() {
        m_frame = std::make_unique<CMainFrame>(testing_support::TestContext(), &CreatePanelForCode);
        m_frame->ShowCardTypeAtStartup();
        return *m_frame;
    }

    void ExpectLooks(CMainFrame &frame, const Looks &looks) {
        EXPECT_EQ(TopLevelLabels(frame.menuBar()), looks.menus);
        QAction *entry = frame.FindCommand(menucmd::kLanguage);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->text(), QString::fromUtf8(looks.languageEntry));
        EXPECT_EQ(frame.StatusPanelBar()->Control(1227)->text(), QString::fromUtf8(looks.portLabel));
        EXPECT_EQ(frame.StatusPanelBar()->Control(1232)->text(), QString::fromUtf8(looks.hintLabel));
        ASSERT_NE(frame.View()->Panel(), nullptr);
        EXPECT_EQ(frame.View()->Panel()->GetDlgItemText(ids::mifare_s50::kHalt), QString::fromUtf8(looks.haltButton));
        testing_support::SetPortOpen(true);
        frame.FindCommand(menucmd::kDisconnect)->trigger();
        EXPECT_EQ(frame.StatusPanelBar()->ValueText(CStatusPanelBar::kHintValue),
                  QString::fromUtf8(looks.disconnected));
        QMessageBox box(QMessageBox::Question, QStringLiteral("Warning"), QString(),
                        QMessageBox::Ok | QMessageBox::Cancel);
        platform::labelStandardButtons(box);
        EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QString::fromUtf8(looks.ok));
        EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QString::fromUtf8(looks.cancel));
    }

    QTemporaryDir m_config;
    QByteArray m_oldConfig;
};

} // namespace

TEST_F(LanguageTest, TheSetMenuEntrySwitchesMenusLabelsPanelAndMessagesBothWays) {
    TheSettings().CurCard = 1; // Mifare_Std S50
    CMainFrame &frame = RealFrame();
    ExpectLooks(frame, kChinese);

    frame.FindCommand(menucmd::kLanguage)->trigger();
    EXPECT_EQ(TheSettings().Language, 1u);
    ExpectLooks(frame, kEnglish);
    EXPECT_EQ(frame.windowTitle(), "Tolvane  -  Mifare_Std S50");

    frame.FindCommand(menucmd::kLanguage)->trigger();
    EXPECT_EQ(TheSettings().Language, 0u);
    ExpectLooks(frame, kChinese);
}

TEST_F(LanguageTest, TheNewMenusKeepTheCardMarkAndThePortState) {
    CMainFrame &frame = StartedFrame();
    testing_support::SetPortOpen(true);
    frame.FindCommand(menucmd::kLanguage)->trigger();
    QAction *current = frame.FindCommand(CommandOfCardCode(1));
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(current->isChecked());
    EXPECT_FALSE(frame.FindCommand(menucmd::kConnect)->isEnabled());
    EXPECT_TRUE(frame.FindCommand(menucmd::kDisconnect)->isEnabled());
    EXPECT_EQ(frame.FindCommand(menucmd::kConnect)->text(), "Connect");
    // The new menus still follow the port.
    testing_support::SetPortOpen(false);
    EXPECT_TRUE(frame.FindCommand(menucmd::kConnect)->isEnabled());
}

TEST_F(LanguageTest, TheHintAndTheLogOfTheOldLanguageAreCleared) {
    CMainFrame &frame = StartedFrame();
    frame.SetHintText(QStringLiteral("操作成功"));
    frame.AddLogLine(QStringLiteral("rf_request"), 0);
    frame.FindCommand(menucmd::kLanguage)->trigger();
    EXPECT_EQ(frame.StatusPanelBar()->ValueText(CStatusPanelBar::kHintValue), "");
    EXPECT_EQ(frame.LogView()->LineCount(), 0);
}

TEST_F(LanguageTest, TheSettingsPanelIsShownAgainWithEnglishCaptions) {
    CMainFrame &frame = RealFrame();
    frame.ShowPortSettings();
    EXPECT_EQ(frame.View()->Panel()->GetDlgItemText(ids::port_set::kConnect), "连接");
    frame.FindCommand(menucmd::kLanguage)->trigger();
    EXPECT_EQ(frame.View()->PanelCode(), 255);
    EXPECT_EQ(frame.View()->Panel()->GetDlgItemText(ids::port_set::kConnect), "Connect");
    EXPECT_EQ(frame.windowTitle(), "Tolvane  -  Port Set");
}

// The panel made in the other language shows what the operator had there:
// typed fields, results, the SAM rate chosen; a memory view its page and its
// edits, still to be written.
TEST_F(LanguageTest, SwitchingKeepsWhatThePanelShows) {
    TheSettings().CurCard = 11; // SAM
    CMainFrame &frame = RealFrame();
    CCardPanel *sam = frame.View()->Panel();
    ASSERT_NE(sam, nullptr);
    sam->SetDlgItemText(ids::sam::kKey1, "0123456789ABCDEF");
    sam->SetDlgItemText(ids::sam::kData, "1122334455667788");
    sam->SetDlgItemText(ids::sam::kCommand, "00A4040000");
    sam->CheckDlgButton(ids::sam::kBaud38400, true);
    sam->CheckDlgButton(ids::sam::kBaud9600, false);
    sam->Item<CResultList>(ids::sam::kResults)->AddAnswerLine("12:00:00  0084000008  ->  9000", "9000");
    frame.FindCommand(menucmd::kLanguage)->trigger();
    CCardPanel *english = frame.View()->Panel();
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(english->GetDlgItemText(ids::sam::kSend), "Send") << "captions of the new language";
    EXPECT_EQ(english->GetDlgItemText(ids::sam::kKey1), "0123456789ABCDEF");
    EXPECT_EQ(english->GetDlgItemText(ids::sam::kData), "1122334455667788");
    EXPECT_EQ(english->GetDlgItemText(ids::sam::kCommand), "00A4040000");
    EXPECT_TRUE(english->IsChecked(ids::sam::kBaud38400));
    EXPECT_FALSE(english->IsChecked(ids::sam::kBaud9600));
    CResultList *results = english->Item<CResultList>(ids::sam::kResults);
    ASSERT_EQ(results->LineCount(), 1);
    EXPECT_EQ(results->LineAt(0), "12:00:00  0084000008  ->  9000");
    EXPECT_EQ(results->AnswerAt(0), "9000");

    frame.SelectCardType(19); // AT24C64
    CCardPanel *at24 = frame.View()->Panel();
    auto *view = at24->Item<CHexView>(ids::at24::kHexView);
    QByteArray image(8192, '\0');
    for (int i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * 3);
    view->LoadBytes(image);
    at24->Item<QScrollBar>(ids::at24::kPageBar)->setValue(5);
    testing_support::TypeAt(*view, 0x12, "AB");
    frame.FindCommand(menucmd::kLanguage)->trigger();
    auto *kept = frame.View()->Panel()->Item<CHexView>(ids::at24::kHexView);
    EXPECT_EQ(frame.View()->Panel()->Item<QScrollBar>(ids::at24::kPageBar)->value(), 5);
    EXPECT_EQ(kept->GetPage(), 5);
    EXPECT_EQ(kept->GetModifiedBytes(), QByteArray::fromHex("AB")) << "the edit is still to be written";
    EXPECT_EQ(kept->GetFirstModifiedByte(), 5 * 256 + 0x12);
    QByteArray edited = image;
    edited[5 * 256 + 0x12] = static_cast<char>(0xAB);
    EXPECT_EQ(testing_support::ViewBytes(*kept), edited);
}

// A run that switches to English and exits, then a new run on the same
// config folder: the second run starts in English.
TEST_F(LanguageTest, TheChoiceSurvivesARestart) {
    const QString built = qEnvironmentVariable("TOLVANE_BIN_DIR");
    ASSERT_TRUE(QFile::copy(built + "/libVorlix.so", m_exeDir.filePath("libVorlix.so")));
    TheSettings().CurCard = 1;
    auto run = [&](const std::function<void(CMainFrame &)> &during) {
        CTolvaneApp app;
        const CTolvaneApp::UiSteps steps{
            [&] {
                // As the program does: the context speaks the language just read.
                testing_support::TestContext().SetLanguage(TheSettings().Language);
                m_frame = std::make_unique<CMainFrame>(testing_support::TestContext(), &CreatePanelForCode);
                return true;
            },
            [] {},
            [&] { m_frame->ShowCardTypeAtStartup(); },
        };
        ASSERT_TRUE(app.InitInstance(steps));
        during(*m_frame);
        m_frame.reset();
        EXPECT_EQ(app.ExitInstance(), 0);
    };
    run([](CMainFrame &frame) {
        EXPECT_EQ(testing_support::TestContext().Language(), 0u) << "Chinese on a first run";
        frame.FindCommand(menucmd::kLanguage)->trigger();
    });
    TheSettings() = Settings{}; // nothing carries over in memory
    run([&](CMainFrame &frame) {
        EXPECT_EQ(testing_support::TestContext().Language(), 1u);
        ExpectLooks(frame, kEnglish);
    });
}
