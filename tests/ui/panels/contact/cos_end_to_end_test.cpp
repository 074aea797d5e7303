// The contact CPU card panel and the SAM panel on the real driver library
// with a temporary bench: the demo CPU card in the contact slot and the demo
// SAM in the SAM slot, driven through the panels' buttons. Status words are
// those of ISO/IEC 7816-4; the DES answers are published known answers.
#include "app/ReaderDriver.h"
#include "support/TestContext.h"
#include "platform/Paths.h"
#include "ui/panels/contact/SamIds.h"
#include "ui/panels/contact/T148_CpuCardIds.h"
#include "support/BenchPanelTest.h"
#include "support/ResultListClicks.h"
#include "ui/panels/contact/CCpuCardDlg.h"
#include "ui/panels/contact/CSamDlg.h"
#include "ui/shell/CCosCommandDlg.h"
#include "ui/shell/CResultList.h"
#include "ui/shell/Messages.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// SELECT the MF by its identifier, no answer data: 90 00 alone.
const char kSelectMf[] = "00A4000C023F00";
// GET CHALLENGE of 8 bytes: 8 bytes, then 90 00.
const char kGetChallenge[] = "0084000008";

class CosEndToEndTest : public testing_support::BenchPanelTest {
protected:
    void SetUp() override {
        BenchPanelTest::SetUp();
        platform::SetExecutableDirForTesting(dir.path());
        Bench({"reset"});
    }
    void TearDown() override {
        platform::SetExecutableDirForTesting(QString());
        BenchPanelTest::TearDown();
    }
    void PutIn(const QString &card, const QString &slot) {
        ClosePort();
        Bench({"place", card, slot});
        OpenPort();
    }
    static QString LastLine(const CCardPanel &panel, int listId) {
        const CResultList &list = *panel.Item<CResultList>(listId);
        return list.AnswerAt(list.LineCount() - 1);
    }
    static void Send(CCardPanel &panel, int field, int button, const QString &command) {
        panel.SetDlgItemText(field, command);
        panel.Click(button);
    }
};

TEST_F(CosEndToEndTest, CpuCardResetsAnswersCommandsAndItsCommandIsPickedAgainAfterReopening) {
    using namespace ids::cpu_card;
    PutIn("demo-cpu", "contact");
    {
        CCpuCardDlg dlg;
        ASSERT_TRUE(dlg.Create(testing_support::TestContext()));
        dlg.Click(kReset);
        EXPECT_EQ(sink.hint, Msg(MsgId::ResetDone));
        const QString atr = dlg.GetDlgItemText(kAtr);
        EXPECT_TRUE(atr.startsWith("3B")) << atr.toStdString() << ": direct convention";
        EXPECT_TRUE(atr.contains("C90E315A")) << atr.toStdString() << ": the card's serial in its historical bytes";

        Send(dlg, kCommand, kSend, kSelectMf);
        EXPECT_EQ(sink.hint, Msg(MsgId::Ok));
        EXPECT_EQ(LastLine(dlg, kResults), "9000");
        Send(dlg, kCommand, kSend, kGetChallenge);
        EXPECT_EQ(LastLine(dlg, kResults).size(), 20);
        EXPECT_TRUE(LastLine(dlg, kResults).endsWith("9000"));
    }
    CCpuCardDlg dlg; // reopened: the history came back from cpubooks.j
    ASSERT_TRUE(dlg.Create(testing_support::TestContext()));
    dlg.show();
    QTimer::singleShot(0, [] {
        auto *pick = qobject_cast<CCosCommandDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(pick, nullptr);
        ASSERT_EQ(pick->List()->LineCount(), 2);
        testing_support::DoubleClickRow(*pick->List(), 1);
    });
    dlg.Click(kPickCommand);
    EXPECT_EQ(dlg.GetDlgItemText(kCommand), kGetChallenge);
    dlg.Click(kReset);
    dlg.Click(kSend);
    EXPECT_EQ(sink.hint, Msg(MsgId::Ok));
    EXPECT_TRUE(LastLine(dlg, kResults).endsWith("9000"));
}

TEST_F(CosEndToEndTest, SamResetsAtBothRatesAndAnswersACommand) {
    using namespace ids::sam;
    PutIn("demo-sam", "sam");
    CSamDlg dlg(kTemplateWide);
    ASSERT_TRUE(dlg.Create(testing_support::TestContext()));
    QString firstAtr;
    for (int radio : {kBaud9600, kBaud38400}) {
        SCOPED_TRACE(radio);
        dlg.Click(radio);
        dlg.Click(kReset);
        EXPECT_EQ(sink.hint, Msg(MsgId::ResetDone));
        EXPECT_EQ(sink.logNames(), QStringList({"rf_init_sam", "rf_sam_rst"}));
        const QString atr = dlg.GetDlgItemText(kAtr);
        EXPECT_TRUE(atr.startsWith("3B")) << atr.toStdString();
        if (firstAtr.isEmpty()) firstAtr = atr;
        else EXPECT_EQ(atr, firstAtr) << "the rate does not change what the SAM answers";
    }
    Send(dlg, kCommand, kSend, kGetChallenge);
    EXPECT_EQ(sink.hint, Msg(MsgId::SendDone));
    EXPECT_EQ(LastLine(dlg, kResults).size(), 20);
    EXPECT_TRUE(LastLine(dlg, kResults).endsWith("9000"));
}

TEST_F(CosEndToEndTest, DesCalculatorGivesPublishedAnswersAndDecryptsThemBackWithoutAPort) {
    using namespace ids::sam;
    struct Case {
        const char *what;
        const char *key1, *key2, *plain, *cipher;
    };
    const Case cases[] = {
        // The worked example of single DES (key with its parity bits, one block).
        {"single DES", "133457799BBCDFF1", "", "0123456789ABCDEF", "85E813540F0AB405"},
        // The FIPS 81 ECB example, three blocks: "Now is the time for all ".
        {"single DES, three blocks", "0123456789ABCDEF", "", "4E6F77206973207468652074696D6520666F7220616C6C20",
         "3FA40E8A984D48156A271787AB8883F9893D51EC4B563B53"},
        // Two-key triple DES (EDE), K1 0123456789ABCDEF, K2 FEDCBA9876543210.
        {"two-key triple DES", "0123456789ABCDEF", "FEDCBA9876543210", "0123456789ABCDE7", "7F1D0A77826B8AFF"},
    };
    CSamDlg dlg(kTemplateWide);
    ASSERT_TRUE(dlg.Create(testing_support::TestContext()));
    ClosePort();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dlg.SetDlgItemText(kKey1, c.key1);
        dlg.SetDlgItemText(kKey2, c.key2);
        dlg.SetDlgItemText(kData, c.plain);
        dlg.Click(kEncrypt);
        EXPECT_EQ(dlg.GetDlgItemText(kOutput), c.cipher);
        dlg.SetDlgItemText(kData, dlg.GetDlgItemText(kOutput));
        dlg.Click(kDecrypt);
        EXPECT_EQ(dlg.GetDlgItemText(kOutput), c.plain);
    }
    EXPECT_TRUE(host.boxes.empty());
}

} // namespace
