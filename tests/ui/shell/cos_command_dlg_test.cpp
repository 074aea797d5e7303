// The COS command dialog over a panel's history: its list in history order,
// captions in both languages, a double-clicked command handed to the owner
// as the dialog closes, clearing the owner's history, and leaving by Exit.
#include "resources/templates/ids/T137_CosCommandIds.h"
#include "support/ResultListClicks.h"
#include "ui/shell/CCommandHistory.h"
#include "ui/shell/CCosCommandDlg.h"
#include "ui/shell/CResultList.h"
#include "ui/shell/Reporting.h"

#include <QApplication>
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
        g_nLanguage = 0;
        for (const char *command : {"00A4040000", "0084000008", "80CA9F7F00"}) history.Add(command);
    }
    void TearDown() override { g_nLanguage = 0; }

    QWidget owner;
    CCommandHistory history;
};

TEST_F(CosCommandDlg, ListsTheHistoryOldestFirstInRowsOf18PixelsWithNothingSelected) {
    CCosCommandDlg dlg(history, &owner);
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
        g_nLanguage = c.language;
        CCosCommandDlg dlg(history, &owner);
        EXPECT_EQ(dlg.windowTitle(), c.title);
        EXPECT_EQ(dlg.Item<QPushButton>(kClearHistory)->text(), c.clear);
        EXPECT_EQ(dlg.Item<QPushButton>(kExit)->text(), c.exit);
    }
}

TEST_F(CosCommandDlg, ADoubleClickedCommandGoesToTheOwnerAndClosesTheDialog) {
    for (int row : {0, 2}) {
        SCOPED_TRACE(row);
        CCosCommandDlg dlg(history, &owner);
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

TEST_F(CosCommandDlg, ClearEmptiesTheOwnersHistoryAndTheListAndStaysOpen) {
    CCosCommandDlg dlg(history, &owner);
    dlg.show();
    dlg.Click(kClearHistory);
    EXPECT_EQ(history.GetCount(), 0);
    EXPECT_EQ(dlg.List()->LineCount(), 0);
    EXPECT_TRUE(dlg.isVisible());
}

TEST_F(CosCommandDlg, ExitClosesWithoutPickingAnything) {
    CCosCommandDlg dlg(history, &owner);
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
