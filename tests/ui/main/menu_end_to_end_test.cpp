// Every panel is one menu command away, on the real driver library with a
// temporary bench: the AT24Cxx and AT88SC1608 entries of the ISO7816 group
// and the test panel under Set open their panels through the main window,
// and each panel then talks to its card or to the reader.
#include "app/Settings.h"
#include "support/TestContext.h"
#include "platform/Paths.h"
#include "ui/panels/contact/T150_At24Ids.h"
#include "ui/panels/contact/T151_At1608Ids.h"
#include "ui/settings/T158_TestIds.h"
#include "support/BenchPanelTest.h"
#include "ui/main/CardCatalog.h"
#include "ui/panels/contact/CAt1608Dlg.h"
#include "ui/panels/contact/CAt24Dlg.h"
#include "ui/settings/CTestDlg.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CResultList.h"
#include "ui/shell/CTolvaneView.h"
#include "ui/shell/CardTypes.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ShellContext.h"

#include <QAction>

#include <gtest/gtest.h>

#include <memory>

namespace {

class MenuEndToEndTest : public testing_support::BenchPanelTest {
protected:
    void SetUp() override {
        BenchPanelTest::SetUp();
        UseCardCatalog(TolvaneCards());
        platform::SetExecutableDirForTesting(dir.path());
        TheSettings() = Settings{};
        Bench({"reset"});
        frame = std::make_unique<CMainFrame>(testing_support::TestContext(), &CreatePanelForCode);
        frame->ShowCardTypeAtStartup();
        testing_support::TestContext().SetSink(&sink); // the hint and log of each operation, as the frame would show them
    }
    void TearDown() override {
        frame.reset();
        platform::SetExecutableDirForTesting(QString());
        BenchPanelTest::TearDown();
    }
    // This card alone in the contact slot; the reader sees it at the next port opening.
    void PutInSlot(const QString &card) {
        ClosePort();
        Bench({"place", card, "contact"});
        OpenPort();
    }
    // The panel the menu command of this card code put in the view.
    template <class Panel>
    Panel *Choose(int code) {
        QAction *entry = frame->FindCommand(CommandOfCardCode(code));
        EXPECT_NE(entry, nullptr) << code;
        if (!entry) return nullptr;
        entry->trigger();
        return dynamic_cast<Panel *>(frame->View()->Panel());
    }

    std::unique_ptr<CMainFrame> frame;
};

TEST_F(MenuEndToEndTest, TheAt24EntriesOpenTheirPanelWhichReadsTheCard) {
    PutInSlot("demo-24c02");
    auto *at24 = Choose<CAt24Dlg>(Code(CardCode::At24c02));
    ASSERT_NE(at24, nullptr);
    at24->Click(ids::at24::kReadCard);
    EXPECT_EQ(sink.hint, Msg(MsgId::Ok));
    EXPECT_EQ(sink.log.size(), 3u) << "the power-up and two reads of 128 bytes";
}

TEST_F(MenuEndToEndTest, TheAt88sc1608EntryOpensItsPanelWhichResetsTheCard) {
    PutInSlot("demo-1608");
    auto *at1608 = Choose<CAt1608Dlg>(Code(CardCode::At88sc1608));
    ASSERT_NE(at1608, nullptr);
    at1608->Click(ids::at1608::kReset);
    EXPECT_EQ(sink.hint, Msg(MsgId::Ok));
    EXPECT_EQ(at1608->GetDlgItemText(ids::at1608::kAnswerToReset), "2CAA55A0");
}

// The demo Classic 1K card lies in the field of a fresh bench.
TEST_F(MenuEndToEndTest, TheTestEntryUnderSetOpensTheTestPanelWhichTalksToTheCard) {
    OpenPort();
    auto *test = Choose<CTestDlg>(Code(CardCode::Test));
    ASSERT_NE(test, nullptr);
    test->SetDlgItemText(ids::test::kData, "26"); // REQA
    test->Click(ids::test::kSend);
    auto *results = test->Item<CResultList>(ids::test::kResults);
    ASSERT_EQ(results->LineCount(), 1);
    EXPECT_EQ(results->LineAt(0), QStringLiteral("0400")) << "the ATQA of a Classic 1K";
}

} // namespace
