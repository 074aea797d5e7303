// The contact CPU card panel on a scripted driver: its captions and frame,
// the panel height, Reset (power, answer to reset) and its failures.
#include "ui/panels/contact/T148_CpuCardIds.h"
#include "platform/Paths.h"
#include "support/PortState.h"
#include "support/RecordingHost.h"
#include "support/RecordingSink.h"
#include "support/ScriptedDriver.h"
#include "ui/panels/contact/CCpuCardDlg.h"
#include "ui/shell/CResultList.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ShellContext.h"

#include <QGroupBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace testing_support;
using namespace ids::cpu_card;

namespace {

using Names = std::vector<std::string>;

// An answer to reset of a T=0 card: TS 3B, T0 with two historical bytes.
const unsigned char kCardAtr[] = {0x3B, 0x02, 0x14, 0x50};

class CpuCardPanel : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        platform::SetExecutableDirForTesting(dir.path());
        testing_support::TestContext().SetLanguage(0);
        SetPortOpen(true);
        // Copies the four ATR bytes; the return value comes from rstStatus, since a handler
        // decides the status of this entry.
        drv.on<&CReaderDriver::smartcard_rst>([this](int, unsigned char *atr, unsigned char *len) {
            std::memcpy(atr, kCardAtr, sizeof kCardAtr);
            *len = sizeof kCardAtr;
            return rstStatus;
        });
    }
    void TearDown() override {
        dlg.reset();
        testing_support::TestContext().SetLanguage(0);
        SetPortOpen(false);
        platform::SetExecutableDirForTesting(QString());
    }
    void Make() {
        dlg = std::make_unique<CCpuCardDlg>();
        ASSERT_TRUE(dlg->Create(testing_support::TestContext()));
        // Calls made while the panel is created do not count toward what a test expects.
        drv.clearCalls();
    }

    // The entry fails with this status from now on (0: succeeds again).
    void Fail(const std::string &name, int status) {
        // smartcard_rst answers through its handler, so its status is set through rstStatus rather
        // than through the driver.
        if (name == "smartcard_rst") rstStatus = status;
        else drv.setStatus(name, status);
    }

    QTemporaryDir dir;
    RecordingHost host;
    RecordingSink sink;
    ScriptedDriver drv;
    int rstStatus = 0; // the reset entry answers through its handler
    std::unique_ptr<CCpuCardDlg> dlg;
};

TEST_F(CpuCardPanel, CaptionsFollowTheLanguage) {
    struct Case {
        int language;
        std::vector<std::pair<int, QString>> texts;
    };
    const Case cases[] = {
        {0, {{kCardGroup, "CPU卡操作"}, {kCommandLabel, "COS命令"}, {kSend, "发送"}, {kReset, "复位"},
             {kAtrLabel, "复位信息"}, {kResultsLabel, "返回结果"}, {kClearResults, "清除结果"}}},
        {1, {{kCardGroup, "Smart Card"}, {kCommandLabel, "COS Command"}, {kSend, "Send"}, {kReset, "Reset"},
             {kAtrLabel, "RstInfo"}, {kResultsLabel, "Answer"}, {kClearResults, "Clear"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        testing_support::TestContext().SetLanguage(c.language);
        Make();
        // Each control's caption, looked up by its dialog id.
        for (const auto &[id, text] : c.texts) EXPECT_EQ(dlg->GetDlgItemText(id), text) << id;
        ASSERT_EQ(dlg->GroupFrames().size(), 1u);
        // The single frame takes its caption from the group, which is the first pair in each case.
        EXPECT_EQ(dlg->GroupFrames()[0].Caption(), c.texts[0].second);
    }
}

TEST_F(CpuCardPanel, TheGroupIsDrawnAsAFrameAndThePanelReachesFiftyPixelsBelowIt) {
    Make();
    const QWidget *box = dlg->GetDlgItem(kCardGroup);
    // The group box itself stays hidden and the panel draws a frame in its place.
    EXPECT_TRUE(box->isHidden());
    const CGroupFrame &frame = dlg->GroupFrames().at(0);
    EXPECT_EQ(frame.Rect(), box->geometry());
    EXPECT_EQ(frame.TextColor(), QColor(0x29, 0x65, 0x84));
    // QRect::bottom is the last row inside the box, so bottom plus 1 is the first row below it; a
    // bottom at 299 gives a height of 350.
    EXPECT_EQ(dlg->ScrollHeight(), box->geometry().bottom() + 1 + 50);
    for (int id : {kCommand, kPickCommand, kSend, kReset, kAtr, kResults, kClearResults})
        EXPECT_TRUE(box->geometry().contains(dlg->GetDlgItem(id)->geometry())) << id << " lies inside the frame";
}

TEST_F(CpuCardPanel, ResetPowersTheCardAndShowsItsAnswerToReset) {
    Make();
    dlg->Click(kReset);
    // The card is opened before it is reset, and both calls are expected in that order.
    EXPECT_EQ(drv.names(), (Names{"OpenCard", "smartcard_rst"}));
    // The ATR bytes are shown as uppercase hex with no spaces.
    EXPECT_EQ(dlg->GetDlgItemText(kAtr), "3B021450");
    EXPECT_EQ(sink.hint, Msg(MsgId::ResetDone));
    EXPECT_EQ(sink.logNames(), QStringList({"OpenCard", "smartcard_rst"}));
    EXPECT_EQ(sink.clears, 1);
}

TEST_F(CpuCardPanel, ResetFailuresStopAtTheFailedCallAndLeaveTheAnswerFieldEmpty) {
    struct Case {
        const char *what;
        bool portOpen;
        const char *failing; // nullptr: none
        int status;
        Names calls;
        QString hint;
        QString atrAfter;
    };
    const QString functionLabel = Msg(MsgId::FunctionLabel);
    // With the port closed no call is made and the ATR keeps "OLD". A failed call empties the ATR.
    // Status 0x2A has no words, so its hint shows only "2a", while 7 adds the words for an
    // authentication failure.
    const Case cases[] = {
        {"port closed", false, nullptr, 0, {}, "Error: " + Msg(MsgId::PortNotOpen), "OLD"},
        {"no card", true, "OpenCard", 0x2A, {"OpenCard"}, "Error: 2a" + functionLabel + "OpenCard", ""},
        {"card mute", true, "smartcard_rst", 0x7, {"OpenCard", "smartcard_rst"},
         "Error: 7 (" + Msg(MsgId::StatusAuthFailed) + ")" + functionLabel + "smartcard_rst", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Make();
        SetPortOpen(c.portOpen);
        if (c.failing) Fail(c.failing, c.status);
        // The ATR field is filled beforehand to see whether the reset clears it.
        dlg->SetDlgItemText(kAtr, "OLD");
        dlg->Click(kReset);
        EXPECT_EQ(drv.names(), c.calls);
        EXPECT_EQ(sink.hint, c.hint);
        EXPECT_EQ(dlg->GetDlgItemText(kAtr), c.atrAfter);
        // Every call that was made is logged, the failed one included.
        EXPECT_EQ(static_cast<size_t>(sink.log.size()), c.calls.size()) << "every call is logged";
        if (c.failing) Fail(c.failing, 0);
        SetPortOpen(true);
        host.clear();
    }
    // No case shows a message box; each failure reaches the operator only through the hint.
    EXPECT_TRUE(host.boxes.empty());
}

} // namespace
