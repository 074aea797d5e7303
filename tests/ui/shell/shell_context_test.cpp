// Two contexts in one process: each panel speaks its own context's language,
// calls through its driver and reports to its own sink, and nothing of one
// reaches the other.
#include "support/PortState.h"
#include "support/RecordingHost.h"
#include "support/RecordingSink.h"
#include "support/ScriptedDriver.h"
#include "ui/shell/CCardPanel.h"
#include "ui/shell/CHexEdit.h"
#include "ui/shell/ReaderSequences.h"
#include "ui/shell/ShellContext.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

constexpr int kHaltButton = 1010;
constexpr int kDataField = 1053;
constexpr int kLabel = 1020;
constexpr Caption kCaptions[] = {{kLabel, "数据", "Data"}};

const DialogTemplate kTemplate = WithCaptions({9002,
                                               120,
                                               60,
                                               {
                                                   {kLabel, CtlKind::Static, 5, 5, 40, 10, ""},
                                                   {kHaltButton, CtlKind::Button, 5, 20, 50, 14, "halt"},
                                                   {kDataField, CtlKind::HexEdit, 5, 40, 80, 12, "", kNone, 4},
                                               }},
                                              kCaptions);

class HaltPanel : public CCardPanel {
public:
    HaltPanel() : CCardPanel(kTemplate) {}

protected:
    void OnCommand(int id) override {
        if (id == kHaltButton) reader::RunHaltOperation(Context());
    }
};

void PasteInto(QWidget &w, const QString &text) {
    QApplication::clipboard()->setText(text);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(&w, &down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(&w, &up);
}

class ShellContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::SetPortOpen(true);
        // Each sink installs itself in the test context; the Chinese one stays there.
        testing_support::TestContext().SetSink(&chineseSink);
        ASSERT_TRUE(chinese.Create(testing_support::TestContext()));
        ASSERT_TRUE(english.Create(englishContext));
    }
    void TearDown() override { testing_support::SetPortOpen(false); }

    testing_support::ScriptedDriver drv;
    testing_support::RecordingHost host;
    testing_support::RecordingSink englishSink;
    testing_support::RecordingSink chineseSink;
    CShellContext englishContext{TheDriver(), ThePort(), 1, &englishSink};
    HaltPanel chinese, english;
};

TEST_F(ShellContextTest, EachPanelReportsInItsLanguageToItsOwnSink) {
    english.Click(kHaltButton);
    EXPECT_EQ(englishSink.hint, "Operation successful");
    EXPECT_EQ(englishSink.logNames(), QStringList{"rf_halt"});
    EXPECT_EQ(chineseSink.hint, "");
    EXPECT_TRUE(chineseSink.log.empty());

    drv.setStatus("rf_halt", 4);
    chinese.Click(kHaltButton);
    EXPECT_EQ(chineseSink.hint, QStringLiteral("Error: 4 (无卡, 请将卡放到读写器上) ,函数: rf_halt"));
    EXPECT_EQ(englishSink.hint, "Operation successful") << "the other panel's hint stays";
    english.Click(kHaltButton);
    EXPECT_EQ(englishSink.hint, "Error: 4 (no card: put a card on the reader) ,function: rf_halt");
}

TEST_F(ShellContextTest, CaptionsAndRefusalsOfTheFieldsFollowThePanelsContext) {
    EXPECT_EQ(chinese.GetDlgItemText(kLabel), QStringLiteral("数据"));
    EXPECT_EQ(english.GetDlgItemText(kLabel), "Data");

    PasteInto(*english.Hex(kDataField), "xyz");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_TRUE(host.boxes[0].text.startsWith("The pasted text is not hexadecimal")) << host.boxes[0].text.toStdString();
    EXPECT_TRUE(englishSink.hint.startsWith("Error: The pasted text is not hexadecimal"));
    EXPECT_EQ(chineseSink.hint, "");

    PasteInto(*chinese.Hex(kDataField), "xyz");
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_TRUE(host.boxes[1].text.startsWith(QStringLiteral("粘贴的内容不是十六进制数据")));
    EXPECT_TRUE(chineseSink.hint.startsWith(QStringLiteral("Error: 粘贴的内容不是十六进制数据")));
}

TEST_F(ShellContextTest, AClosedPortOfTheContextRefusesTheOperationInItsLanguage) {
    testing_support::SetPortOpen(false);
    english.Click(kHaltButton);
    chinese.Click(kHaltButton);
    EXPECT_TRUE(drv.calls.empty()) << "no call reaches the driver";
    EXPECT_EQ(englishSink.hint, "Error: Port is not open");
    EXPECT_EQ(chineseSink.hint, QStringLiteral("Error: 端口未打开"));
}

} // namespace
