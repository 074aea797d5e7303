// Menus 128 and 129, the card menu built from the catalog, check marks, the
// enabling of Connect and Disconnect, the title, and card selection.
#include "FrameFixture.h"
#include "support/TestContext.h"

#include "ui/shell/CProcessView.h"
#include "ui/shell/CStatusPanelBar.h"
#include "ui/shell/CTolvaneView.h"
#include "ui/shell/CardTypes.h"
#include "ui/shell/MenuResource.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

using namespace frame_test;

namespace {

// The items of a menu as text: labels, "-" for separators, popups as "label>".
QStringList Items(QWidget *menu) {
    QStringList out;
    for (QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->menu() ? a->text() + '>' : a->text());
    return out;
}

QMenu *Popup(QWidget *menu, const QString &label) {
    for (QAction *a : menu->actions())
        if (a->menu() && a->text() == label) return a->menu();
    return nullptr;
}

std::vector<int> CheckedCommands(QWidget *menu) {
    std::vector<int> out;
    for (QAction *a : menu->actions()) {
        if (a->menu()) {
            for (int c : CheckedCommands(a->menu())) out.push_back(c);
        } else if (a->isChecked()) {
            out.push_back(a->data().toInt());
        }
    }
    return out;
}

// Commands of the entries that can carry a check mark (and so show a box).
std::vector<int> CheckableCommands(QWidget *menu) {
    std::vector<int> out;
    for (QAction *a : menu->actions()) {
        if (a->menu()) {
            for (int c : CheckableCommands(a->menu())) out.push_back(c);
        } else if (a->isCheckable()) {
            out.push_back(a->data().toInt());
        }
    }
    return out;
}

// Same shape and commands; labels compared apart.
void ExpectSameShape(const MenuNode &a, const MenuNode &b) {
    EXPECT_EQ(a.command, b.command) << a.label.toStdString();
    EXPECT_EQ(a.IsSeparator(), b.IsSeparator());
    ASSERT_EQ(a.children.size(), b.children.size()) << a.label.toStdString();
    for (size_t i = 0; i < a.children.size(); ++i) ExpectSameShape(a.children[i], b.children[i]);
}

} // namespace

TEST(MenuResource, EnglishMenuHasTheStructureAndCommandsOfTheChineseOne) {
    UseCardCatalog(TolvaneCards());
    const MenuNode zh = LoadMenuResource(kChineseMenu);
    const MenuNode en = LoadMenuResource(kEnglishMenu);
    ExpectSameShape(zh, en);
    QMenuBar bar;
    BuildMenuBar(&bar, en);
    EXPECT_EQ(Items(&bar), (QStringList{"File(&F)>", "Choose Card(&I)>", "Test", "Set(&P)>", "Help(&H)>"}));
    EXPECT_EQ(Items(Popup(&bar, "Set(&P)")),
              (QStringList{"Port Set", "Test", "-", "Disconnect", "Connect", "-", "Set background", "-", "中文"}));
    EXPECT_EQ(FindMenuCommand(&bar, 32792)->text(), "CPU Card");
    EXPECT_EQ(FindMenuCommand(&bar, menucmd::kAbout)->text(), "About Tolvane(&A)...");
    EXPECT_TRUE(LoadMenuResource(130).children.empty());
}

TEST(MenuResource, ChineseMenuOffersEveryCardTypeOfTheCatalog) {
    UseCardCatalog(TolvaneCards());
    QMenuBar bar;
    BuildMenuBar(&bar, LoadMenuResource(kChineseMenu));
    for (const CardType &row : CardCatalog())
        if (row.command) {
            EXPECT_NE(FindMenuCommand(&bar, row.command), nullptr) << row.code;
        }
    EXPECT_EQ(Items(Popup(Popup(&bar, "选择操作卡(&I)"), "ISO7816")),
              (QStringList{"AT88SC1608", "CPU 卡", "-", "AT24C01", "AT24C02", "AT24C04", "AT24C08",
                           "AT24C16", "AT24C32", "AT24C64"}));
}

TEST_F(FrameTest, MenuOffersEveryPanel) {
    CMainFrame &frame = MakeFrame();
    QMenuBar *bar = frame.menuBar();
    EXPECT_EQ(Items(bar), (QStringList{"文件(&F)>", "选择操作卡(&I)>", "设置(&P)>", "帮助(&H)>"}));
    QMenu *cards = Popup(bar, "选择操作卡(&I)");
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(Items(cards), (QStringList{"ISO14443A>", "ISO14443B>", "ISO15693>", "ISO7816>", "SAM"}));
    EXPECT_EQ(Items(Popup(cards, "ISO14443A")),
              (QStringList{"SHC1102", "Mifare_UltraLight", "Mifare_Std S50", "Mifare_Std S70",
                           "Mifare_DesFire", "Mifare_Pro(X)"}));
    EXPECT_EQ(Items(Popup(cards, "ISO14443B")), (QStringList{"SR176", "SRIX4K", "AT88RF020", "SmartCard", "TRH1064"}));
    EXPECT_EQ(Items(Popup(cards, "ISO15693")), (QStringList{"I.CODE SLI", "Tag_it", "SRF55V02P", "SRF55V10P"}));
    EXPECT_EQ(Items(Popup(cards, "ISO7816")),
              (QStringList{"AT88SC1608", "CPU 卡", "-", "AT24C01", "AT24C02", "AT24C04", "AT24C08", "AT24C16",
                           "AT24C32", "AT24C64"}));
    // The test panel lost its top-level item and is offered under Set.
    EXPECT_EQ(Items(Popup(bar, "设置(&P)")),
              (QStringList{"端口设置", "测试", "-", "断开通讯连接", "连接通讯", "-", "设置背景", "-", "English"}));
    EXPECT_EQ(Items(Popup(bar, "帮助(&H)")), (QStringList{"帮助主题(&H)", "-", "关于 Tolvane(&A)..."}));
    EXPECT_EQ(Items(Popup(bar, "文件(&F)")), QStringList{"退出(&X)"});
}

// Every code that has a panel (the card types and the test panel) is one
// menu command away, in either language.
TEST_F(FrameTest, EveryCardTypeIsChosenFromTheMenuInBothLanguages) {
    for (int language : {0, 1}) {
        testing_support::TestContext().SetLanguage(language);
        CMainFrame &frame = StartedFrame();
        for (const CardType &row : CardCatalog()) {
            const int code = row.code;
            if (code == kSettingsCardType) continue; // the Set menu's Port Set shows it
            QAction *entry = frame.FindCommand(CommandOfCardCode(code));
            EXPECT_NE(entry, nullptr) << "language " << language << " code " << code;
            if (!entry) continue;
            entry->trigger();
            EXPECT_EQ(TheSettings().CurCard, static_cast<unsigned>(code)) << code;
            EXPECT_EQ(m_factory.asked.back(), code) << code;
            EXPECT_EQ(CheckedCommands(frame.menuBar()), std::vector<int>{CommandOfCardCode(code)}) << code;
        }
    }
    testing_support::TestContext().SetLanguage(0);
}

TEST_F(FrameTest, CheckMarkFollowsTheCardType) {
    CMainFrame &frame = StartedFrame();
    QMenuBar *bar = frame.menuBar();
    EXPECT_EQ(CheckedCommands(bar), std::vector<int>{32774});
    frame.FindCommand(32787)->trigger(); // Mifare_UltraLight
    EXPECT_EQ(TheSettings().CurCard, 0u);
    EXPECT_EQ(CheckedCommands(bar), std::vector<int>{32787});
    frame.FindCommand(menucmd::kPortSet)->trigger();
    EXPECT_EQ(TheSettings().CurCard, 255u);
    EXPECT_TRUE(CheckedCommands(bar).empty());
    frame.FindCommand(32780)->trigger(); // SAM
    EXPECT_EQ(CheckedCommands(bar), std::vector<int>{32780});
}

TEST_F(FrameTest, ConnectIsOfferedOnlyWhileThePortIsClosedAndDisconnectOnlyWhileOpen) {
    CMainFrame &frame = MakeFrame();
    QAction *connect = frame.FindCommand(menucmd::kConnect);
    QAction *disconnect = frame.FindCommand(menucmd::kDisconnect);
    EXPECT_TRUE(connect->isEnabled());
    EXPECT_FALSE(disconnect->isEnabled());

    connect->trigger();
    EXPECT_TRUE(ThePort().IsOpen());
    EXPECT_FALSE(connect->isEnabled());
    EXPECT_TRUE(disconnect->isEnabled());

    disconnect->trigger();
    EXPECT_FALSE(ThePort().IsOpen());
    EXPECT_TRUE(connect->isEnabled());

    // The settings panel opens the port on its own; the menu catches up when it opens.
    testing_support::SetPortOpen(true);
    emit Popup(frame.menuBar(), "设置(&P)")->aboutToShow();
    EXPECT_FALSE(connect->isEnabled());
    EXPECT_TRUE(disconnect->isEnabled());
}

TEST_F(FrameTest, TitleIsSoftwareNameSeparatorAndCardTypeName) {
    CMainFrame &frame = StartedFrame();
    EXPECT_EQ(frame.windowTitle(), "Tolvane  -  Mifare_Std S50");
    frame.SelectCardType(2);
    EXPECT_EQ(frame.windowTitle(), "Tolvane  -  Mifare_ Std S70");
    frame.ShowPortSettings();
    EXPECT_EQ(frame.windowTitle(), "Tolvane  -  设置");
}

TEST_F(FrameTest, TitleWithoutInformationFileStartsWithTheSeparator) {
    QFile::remove(m_exeDir.filePath("AppConfig.ini"));
    EXPECT_EQ(StartedFrame().windowTitle(), "  -  Mifare_Std S50");
}

TEST_F(FrameTest, ChoosingTheCardTypeShownDoesNothing) {
    CMainFrame &frame = StartedFrame();
    QPointer<CCardPanel> panel = frame.View()->Panel();
    ASSERT_TRUE(panel);
    frame.SelectCardType(1);
    EXPECT_EQ(m_factory.asked, std::vector<int>{1});
    EXPECT_EQ(frame.View()->Panel(), panel.data());
}

TEST_F(FrameTest, AfterPortSettingsAnyCardTypeIsCreatedAgain) {
    CMainFrame &frame = StartedFrame();
    QPointer<CCardPanel> first = frame.View()->Panel();
    frame.ShowPortSettings();
    EXPECT_TRUE(first.isNull()); // the settings panel replaced it
    EXPECT_EQ(frame.StatusPanelBar()->ValueText(CStatusPanelBar::kCardTypeValue), "Mifare_Std S50");
    frame.ShowPortSettings(); // already shown: nothing happens
    frame.SelectCardType(1);
    EXPECT_EQ(m_factory.asked, (std::vector<int>{1, 255, 1}));
    EXPECT_NE(frame.View()->Panel(), nullptr);
    EXPECT_EQ(frame.View()->PanelCode(), 1);
}

TEST_F(FrameTest, StoredSettingsPanelCodeStartsWithTheUltraLightPanel) {
    TheSettings().CurCard = 255;
    CMainFrame &frame = StartedFrame();
    EXPECT_EQ(TheSettings().CurCard, 0u);
    EXPECT_EQ(m_factory.asked, std::vector<int>{0});
    EXPECT_EQ(frame.windowTitle(), "Tolvane  -  Mifare_UltraLight");
}

TEST_F(FrameTest, StoredAt24CodeShowsItsPanelAndCanBeChosenAgainAfterAnother) {
    TheSettings().CurCard = 13; // AT24C01
    CMainFrame &frame = StartedFrame();
    EXPECT_EQ(m_factory.asked, std::vector<int>{13});
    EXPECT_EQ(frame.windowTitle(), "Tolvane  -  AT24C01");
    EXPECT_EQ(CheckedCommands(frame.menuBar()), std::vector<int>{32793});
    frame.SelectCardType(1);
    EXPECT_EQ(CheckedCommands(frame.menuBar()), std::vector<int>{32774});
    frame.FindCommand(32793)->trigger();
    EXPECT_EQ(m_factory.asked, (std::vector<int>{13, 1, 13}));
}

// A stored code outside the table never indexes it: empty name, no panel.
TEST_F(FrameTest, StoredCodeOutsideTheTableShowsNoNameAndNoPanel) {
    for (uint32_t stored : {26u, 27u, 254u, 256u, 0xFFFFFFFFu}) {
        TheSettings().CurCard = stored;
        m_factory.panels.clear();
        CMainFrame &frame = StartedFrame();
        EXPECT_EQ(frame.windowTitle(), "Tolvane  -  ") << stored;
        EXPECT_EQ(frame.StatusPanelBar()->ValueText(CStatusPanelBar::kCardTypeValue), "") << stored;
        EXPECT_EQ(frame.View()->Panel(), nullptr) << stored;
        EXPECT_TRUE(CheckedCommands(frame.menuBar()).empty()) << stored;
        EXPECT_EQ(TheSettings().CurCard, stored); // kept as it was
    }
}

TEST(CardTypes, NamesCommandsAndCodesAgree) {
    UseCardCatalog(TolvaneCards());
    struct Row {
        int code;
        int command;
        const char *name;
    };
    const Row rows[] = {{0, 32787, "Mifare_UltraLight"}, {2, 32810, "Mifare_ Std S70"}, {6, 32786, "Mifare_Pro(X) "},
                        {11, 32780, "SAM"},  {12, 32792, "CPU Card"}, {19, 32799, "AT24C64"},
                        {20, 32800, "AT88SC1608"}, {24, 32813, "Mifare_DesFire"}, {25, 32814, "Test"},
                        {255, 0, "设置"}, {-1, 0, ""}, {26, 0, ""}};
    for (const Row &r : rows) {
        EXPECT_EQ(CardTypeName(r.code, 0), QString::fromUtf8(r.name)) << r.code;
        EXPECT_EQ(CommandOfCardCode(r.code), r.command) << r.code;
        if (r.command) {
            EXPECT_EQ(CardCodeOfCommand(r.command), r.code);
        }
    }
    EXPECT_EQ(CardTypeName(kSettingsCardType, 1), "Port Set");
    EXPECT_EQ(CardCodeOfCommand(menucmd::kPortSet), -1);
}

TEST_F(FrameTest, OnlyTheCurrentCardEntryCanShowAMark) {
    CMainFrame &frame = MakeFrame();
    QMenuBar *bar = frame.menuBar();
    EXPECT_TRUE(CheckableCommands(bar).empty()) << "no card shown yet: no entry shows a box";
    frame.ShowCardTypeAtStartup();
    EXPECT_EQ(CheckableCommands(bar), std::vector<int>{32774});
    frame.FindCommand(32787)->trigger(); // Mifare_UltraLight
    EXPECT_EQ(CheckableCommands(bar), std::vector<int>{32787});
    frame.FindCommand(menucmd::kPortSet)->trigger();
    EXPECT_TRUE(CheckableCommands(bar).empty());
}

TEST_F(FrameTest, ChoosingTheCurrentCardAgainKeepsItsMarkAndItsPanel) {
    CMainFrame &frame = StartedFrame();
    QMenuBar *bar = frame.menuBar();
    const QPointer<CCardPanel> panel = frame.View()->Panel();
    frame.FindCommand(32774)->trigger(); // Mifare_Std S50, the current card
    EXPECT_EQ(CheckedCommands(bar), std::vector<int>{32774});
    EXPECT_EQ(CheckableCommands(bar), std::vector<int>{32774});
    EXPECT_EQ(frame.View()->Panel(), panel.data()) << "the panel is not created again";
    frame.FindCommand(32774)->trigger();
    EXPECT_EQ(CheckedCommands(bar), std::vector<int>{32774});
}

// The outcome of the last panel's operation says nothing about the next
// panel: a card type change, or the settings, start with a blank hint.
TEST_F(FrameTest, ChangingTheCardTypeClearsTheHintOfThePanelBefore) {
    CMainFrame &frame = StartedFrame();
    frame.SetHintText(QStringLiteral("读卡操作成功"));
    frame.SelectCardType(1); // the one shown: nothing changes
    EXPECT_EQ(frame.StatusPanelBar()->ValueText(CStatusPanelBar::kHintValue), "读卡操作成功");
    frame.SelectCardType(0);
    EXPECT_EQ(frame.StatusPanelBar()->ValueText(CStatusPanelBar::kHintValue), "");
    frame.SetHintText(QStringLiteral("读卡操作成功"));
    frame.ShowPortSettings();
    EXPECT_EQ(frame.StatusPanelBar()->ValueText(CStatusPanelBar::kHintValue), "");
}

