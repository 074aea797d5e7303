// The COS command dialog over a panel's history: its list in history order,
// captions in both languages, a double-clicked command handed to the owner
// as the dialog closes, clearing the owner's history, and leaving by Exit.
#include "ui/shell/T137_CosCommandIds.h"
#include "support/TestContext.h"
#include "support/RecordingHost.h"
#include "support/ResultListClicks.h"
#include "ui/shell/CCommandHistory.h"
#include "ui/shell/CCosCommandDlg.h"
#include "ui/shell/CResultList.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ShellContext.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace testing_support;
using namespace ids::cos_command;

namespace {

QStringList Lines(const CResultList &list) {
    QStringList lines;
    for (int i = 0; i < list.LineCount(); ++i) lines << list.LineAt(i);
    return lines;
}

class CosCommandDlg : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::TestContext().SetLanguage(0);
        for (const char *command : {"00A4040000", "0084000008", "80CA9F7F00"}) history.Add(command);
    }
    void TearDown() override { testing_support::TestContext().SetLanguage(0); }

    QWidget owner;
    CCommandHistory history;
};

TEST_F(CosCommandDlg, ListsTheHistoryOldestFirstInRowsOf18PixelsWithNothingSelected) {
    CCosCommandDlg dlg(testing_support::TestContext(), history, &owner);
    dlg.show();
    CResultList &list = *dlg.List();
    EXPECT_EQ(Lines(list), QStringList({"00A4040000", "0084000008", "80CA9F7F00"}));
    EXPECT_TRUE(list.selectedItems().isEmpty());
    EXPECT_EQ(list.visualItemRect(list.item(0)).height(), 18);
    EXPECT_EQ(list.Tip(), nullptr) << "the dialog's list shows no tips";
    EXPECT_EQ(CCosCommandDlg::kMsgCommandPicked, 0x465);
}

TEST_F(CosCommandDlg, CaptionsFollowTheLanguage) {
    struct Case {
        int language;
        QString title, clear, exit;
    };
    const Case cases[] = {{0, "COS命令", "清除COS命令", "退出"}, {1, "COS Command", "Clear", "Exit"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        testing_support::TestContext().SetLanguage(c.language);
        CCosCommandDlg dlg(testing_support::TestContext(), history, &owner);
        EXPECT_EQ(dlg.windowTitle(), c.title);
        EXPECT_EQ(dlg.Item<QPushButton>(kClearHistory)->text(), c.clear);
        EXPECT_EQ(dlg.Item<QPushButton>(kExit)->text(), c.exit);
    }
}

TEST_F(CosCommandDlg, ADoubleClickedCommandGoesToTheOwnerAndClosesTheDialog) {
    for (int row : {0, 2}) {
        SCOPED_TRACE(row);
        CCosCommandDlg dlg(testing_support::TestContext(), history, &owner);
        QStringList picked;
        QObject::connect(&dlg, &CCosCommandDlg::CommandPicked, [&](const QString &text) { picked << text; });
        dlg.show();
        DoubleClickRow(*dlg.List(), row);
        EXPECT_EQ(picked, QStringList{QString::fromLatin1(*history.GetAt(row))});
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    EXPECT_EQ(history.GetCount(), 3) << "picking changes no history";
}

TEST_F(CosCommandDlg, ClearAsksFirstThenEmptiesTheOwnersHistoryAndTheListAndStaysOpen) {
    RecordingHost host;
    host.answers = {platform::IDCANCEL, platform::IDOK};
    CCosCommandDlg dlg(testing_support::TestContext(), history, &owner);
    dlg.show();
    dlg.Click(kClearHistory);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, Msg(MsgId::ClearHistoryQuestion));
    EXPECT_EQ(host.boxes[0].caption, "Warning");
    EXPECT_EQ(host.boxes[0].style, unsigned(platform::MB_OKCANCEL | platform::MB_ICONQUESTION));
    EXPECT_EQ(history.GetCount(), 3) << "cancelled: nothing is cleared";
    EXPECT_EQ(dlg.List()->LineCount(), 3);
    dlg.Click(kClearHistory);
    EXPECT_EQ(history.GetCount(), 0);
    EXPECT_EQ(dlg.List()->LineCount(), 0);
    EXPECT_TRUE(dlg.isVisible());
}

// Enter, wherever the focus is in the dialog, picks the command chosen in
// the list and never presses Clear; with nothing chosen it does nothing.
TEST_F(CosCommandDlg, EnterPicksTheChosenCommandAndNeverClears) {
    RecordingHost host;
    for (int target : {kHistory, kClearHistory, kExit}) {
        for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
            SCOPED_TRACE(std::to_string(target) + " " + std::to_string(key));
            CCosCommandDlg dlg(testing_support::TestContext(), history, &owner);
            QStringList picked;
            QObject::connect(&dlg, &CCosCommandDlg::CommandPicked, [&](const QString &text) { picked << text; });
            dlg.show();
            QWidget *focus = dlg.Control(target);
            QKeyEvent nothingChosen(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(focus, &nothingChosen);
            EXPECT_TRUE(picked.isEmpty());
            EXPECT_TRUE(dlg.isVisible());
            dlg.List()->setCurrentRow(1);
            QKeyEvent enter(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(focus, &enter);
            EXPECT_EQ(picked, QStringList{"0084000008"});
            EXPECT_EQ(dlg.result(), QDialog::Accepted);
            EXPECT_EQ(history.GetCount(), 3);
            EXPECT_TRUE(host.boxes.empty()) << "Clear was never pressed";
        }
    }
}

TEST_F(CosCommandDlg, ExitClosesWithoutPickingAnything) {
    CCosCommandDlg dlg(testing_support::TestContext(), history, &owner);
    QStringList picked;
    QObject::connect(&dlg, &CCosCommandDlg::CommandPicked, [&](const QString &text) { picked << text; });
    dlg.show();
    dlg.Click(kExit);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_TRUE(picked.isEmpty());
    EXPECT_EQ(history.GetCount(), 3);
}

} // namespace
