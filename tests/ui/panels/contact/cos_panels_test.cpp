// What the contact CPU card panel and the SAM panel share, run on both on a
// scripted driver: the 5-byte rule (odd digits included), the history that
// takes a command before it is sent and survives the panel in its file,
// picking a command from the COS command dialog, the response list, and the
// failures that leave the list alone.
#include "ui/panels/contact/SamIds.h"
#include "ui/shell/T137_CosCommandIds.h"
#include "ui/panels/contact/T148_CpuCardIds.h"
#include "platform/Paths.h"
#include "support/PortState.h"
#include "support/RecordingHost.h"
#include "support/RecordingSink.h"
#include "support/ResultListClicks.h"
#include "support/ScriptedDriver.h"
#include "ui/panels/contact/CCpuCardDlg.h"
#include "ui/panels/contact/CSamDlg.h"
#include "ui/shell/CCommandHistory.h"
#include "ui/shell/CCosCommandDlg.h"
#include "ui/shell/CResultList.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ShellContext.h"
#include "ui/shell/StatusWords.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

using Names = std::vector<std::string>;

// One of the two panels: how to make it, the ids of its console, the entry
// it sends with, its success message and its history file.
struct PanelKind {
    // Shown in the test names: the instantiation at the bottom turns it into the suffix "cpu" or
    // "sam".
    const char *name;
    // Builds the panel without calling Create; Make creates it, and the never-initialised test
    // relies on skipping that step.
    std::function<std::unique_ptr<CCardPanel>()> make;
    // Dialog item ids of the console: the command field, the button that opens the COS command
    // dialog, the send button, the response list and the button that clears it.
    int command, pick, send, results, clear;
    // Driver entry every send goes through; the tests expect it in the driver calls and in the
    // sink log, and CallFailure puts it at the end of a failure hint.
    std::string entry;
    MsgId success;
    // File name only; HistoryPath joins it to the temporary directory, which SetUp makes the
    // executable directory.
    QString historyFile;
};

// The CPU card panel answers through smartcard_cos and reports Ok, while the SAM panel is built on
// its wide template, answers through rf_sam_cos and reports SendDone.
const PanelKind kKinds[] = {
    {"cpu", [] { return std::make_unique<CCpuCardDlg>(); }, ids::cpu_card::kCommand, ids::cpu_card::kPickCommand,
     ids::cpu_card::kSend, ids::cpu_card::kResults, ids::cpu_card::kClearResults, "smartcard_cos", MsgId::Ok,
     "cpubooks.j"},
    {"sam", [] { return std::make_unique<CSamDlg>(ids::sam::kTemplateWide); }, ids::sam::kCommand,
     ids::sam::kPickCommand, ids::sam::kSend, ids::sam::kResults, ids::sam::kClearResults, "rf_sam_cos",
     MsgId::SendDone, "samcosbooks.j"},
};

// The answers of the lines (the lines themselves for a list of commands).
QStringList Lines(const CResultList &list) {
    QStringList lines;
    for (int i = 0; i < list.LineCount(); ++i) lines << list.AnswerAt(i);
    return lines;
}

// History entries as Latin-1 strings, in index order, so a loaded file can be compared with a list
// of hex commands.
QStringList Texts(const CCommandHistory &history) {
    QStringList texts;
    for (int i = 0; i < history.GetCount(); ++i) texts << QString::fromLatin1(*history.GetAt(i));
    return texts;
}

// Expected hint for a failed driver call: the status in lowercase hex with no padding, its words
// in parentheses only when StatusWords knows them, then the function label and the entry name. For
// 0x6F with words W on the CPU panel this gives "Error: 6f (W)", then the label, then
// "smartcard_cos".
QString CallFailure(int status, const char *name) {
    const QString words = StatusWords(status);
    return QStringLiteral("Error: %1").arg(status, 0, 16) + (words.isEmpty() ? QString() : " (" + words + ")") +
           Msg(MsgId::FunctionLabel) + QString::fromLatin1(name);
}

class CosPanels : public ::testing::TestWithParam<PanelKind> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Points the executable directory at the temporary one, so each test starts with no
        // history file and writes only there.
        platform::SetExecutableDirForTesting(dir.path());
        testing_support::TestContext().SetLanguage(0);
        // Sends reach the driver only while the port reads as open.
        SetPortOpen(true);
        // Both COS entries share this handler, so one fixture serves both panels. Each command is
        // recorded first. A queued answer is then returned as it is. Once the queue is empty, the
        // answer is 90 followed by the number of commands sent so far, so two sends answer 9001
        // and then 9002.
        const auto answer = [this](int, const unsigned char *cmd, int len, unsigned char *resp, unsigned char *rlen) {
            sent << QByteArray(reinterpret_cast<const char *>(cmd), len);
            if (!answers.isEmpty()) {
                const QByteArray next = answers.takeFirst();
                std::memcpy(resp, next.constData(), next.size());
                *rlen = static_cast<unsigned char>(next.size());
                // The response is filled even when cosStatus is nonzero, so a failed call still
                // hands back bytes that the panel must not list.
                return cosStatus;
            }
            resp[0] = 0x90;
            resp[1] = static_cast<unsigned char>(sent.size());
            *rlen = 2;
            return cosStatus;
        };
        drv.on<&CReaderDriver::smartcard_cos>(answer);
        drv.on<&CReaderDriver::rf_sam_cos>(answer);
    }
    void TearDown() override {
        // The panel goes first, while the temporary directory is still the executable directory;
        // its destruction is the moment after which the tests read the history file.
        panel.reset();
        SetPortOpen(false);
        platform::SetExecutableDirForTesting(QString());
    }
    // Replacing an earlier panel destroys it, which the tests treat as the moment its history
    // reaches the file.
    void Make() {
        panel = GetParam().make();
        ASSERT_TRUE(panel->Create(testing_support::TestContext()));
        panel->show();
    }
    void Send(const QString &hex) {
        panel->SetDlgItemText(GetParam().command, hex);
        panel->Click(GetParam().send);
    }
    CResultList &Results() { return *panel->Item<CResultList>(GetParam().results); }
    QString HistoryPath() const { return dir.filePath(GetParam().historyFile); }
    // Reads the file into a fresh history; a file that cannot be loaded fails the test as well as
    // returning nothing.
    QStringList SavedHistory() const {
        CCommandHistory saved;
        EXPECT_TRUE(saved.Load(HistoryPath()));
        return Texts(saved);
    }
    // Presses the pick button; while the modal dialog is up, act on it.
    void Pick(std::function<void(CCosCommandDlg &)> act) {
        bool seen = false;
        // The timer is queued before the click because the pick button opens a modal dialog whose
        // own event loop then runs the callback.
        QTimer::singleShot(0, [&] {
            auto *dlg = qobject_cast<CCosCommandDlg *>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            seen = true;
            act(*dlg);
            // If the action left the dialog open, rejecting it lets Click return.
            if (dlg->isVisible()) dlg->reject();
        });
        panel->Click(GetParam().pick);
        // Fails the test when the pick button never showed a dialog, since the callback then never
        // ran.
        EXPECT_TRUE(seen);
    }

    QTemporaryDir dir;
    RecordingHost host;
    RecordingSink sink;
    ScriptedDriver drv;
    QList<QByteArray> sent;
    QList<QByteArray> answers; // the card's next answers; once empty, 90 and the count sent
    // Status that both COS entries return; 0 is success.
    int cosStatus = 0;
    std::unique_ptr<CCardPanel> panel;
};

TEST_P(CosPanels, CommandsOfFewerThanFiveBytesAreRefusedAndOddDigitsConvertAsHexFieldsDo) {
    struct Case {
        const char *typed;
        const char *sentHex; // nullptr: refused with M31
    };
    const Case cases[] = {
        {"", nullptr},
        {"00A40400", nullptr},           // 4 bytes
        {"00A4040", nullptr},            // 7 digits: 00 A4 04 00, still 4 bytes
        {"00A4040000", "00A4040000"},    // exactly 5 bytes
        {"00A40400F", "00A404000F"},     // 9 digits: the odd one is a byte of its own
        {"00a4040007A0000000031010", "00A4040007A0000000031010"},
    };
    // One panel takes every case, so its history collects the accepted commands in order.
    Make();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Boxes and calls are cleared per case, so each case is judged on its own.
        host.clear();
        drv.clearCalls();
        // A refused command must add no line to the response list.
        const int linesBefore = Results().LineCount();
        Send(c.typed);
        if (c.sentHex == nullptr) {
            ASSERT_EQ(host.boxes.size(), 1u);
            EXPECT_EQ(host.boxes[0].text, Msg(MsgId::CosTooShort));
            EXPECT_EQ(host.boxes[0].caption, "error");
            EXPECT_EQ(host.boxes[0].style, platform::MB_ICONERROR);
            EXPECT_TRUE(drv.calls.empty());
            EXPECT_EQ(Results().LineCount(), linesBefore);
        } else {
            EXPECT_TRUE(host.boxes.empty());
            EXPECT_EQ(drv.names(), Names{GetParam().entry});
            // The lowercase case is typed in lowercase and expected as bytes, so the comparison
            // uses uppercase hex.
            EXPECT_EQ(sent.last().toHex().toUpper(), c.sentHex);
            EXPECT_EQ(sink.hint, Msg(GetParam().success));
        }
    }
    // Destroying the panel saves its history. The nine-digit command is stored as the padded bytes
    // that were sent, "00A404000F", and the refused inputs are absent.
    panel.reset();
    EXPECT_EQ(SavedHistory(), QStringList({"00A4040000", "00A404000F", "00A4040007A0000000031010"}))
        << "refused commands never reach the history; the history holds even-length hex";
}

TEST_P(CosPanels, EachResponseBecomesTheOnlySelectedLineAndClearEmptiesTheList) {
    Make();
    // With no queued answers, these two sends are answered 9001 and 9002 by the default branch of
    // the handler.
    Send("0084000008");
    Send("0084000008");
    EXPECT_EQ(Lines(Results()), QStringList({"9001", "9002"}));
    ASSERT_EQ(Results().selectedItems().size(), 1);
    EXPECT_EQ(Results().selectedItems().front(), Results().item(1));
    // After two sends the log holds a single call, so it reflects only the latest operation.
    EXPECT_EQ(sink.logNames(), QStringList{QString::fromStdString(GetParam().entry)});
    panel->Click(GetParam().clear);
    EXPECT_EQ(Results().LineCount(), 0);
}

TEST_P(CosPanels, AFailedSendOrAClosedPortLeavesTheListAsItWas) {
    struct Case {
        const char *what;
        bool portOpen;
        int status;
        bool remembered;
    };
    // The card refusal returns 0x6F and is expected in the history; with the port closed nothing
    // is sent and nothing is remembered.
    const Case cases[] = {{"card refuses", true, 0x6F, true}, {"port closed", false, 0, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the second case's panel would load the history the first case saved.
        QFile::remove(HistoryPath());
        Make();
        Send("80CA9F7F00");
        ASSERT_EQ(Results().LineCount(), 1);
        SetPortOpen(c.portOpen);
        cosStatus = c.status;
        drv.clearCalls();
        Send("80CA9F1700");
        EXPECT_EQ(Lines(Results()), QStringList{"9001"});
        if (c.portOpen) {
            EXPECT_EQ(sink.hint, CallFailure(c.status, GetParam().entry.c_str()));
            EXPECT_EQ(drv.names(), Names{GetParam().entry});
            ASSERT_EQ(sink.log.size(), 1u);
            EXPECT_EQ(sink.log[0].second, c.status);
        } else {
            EXPECT_EQ(sink.hint, "Error: " + Msg(MsgId::PortNotOpen));
            EXPECT_TRUE(drv.calls.empty());
        }
        panel.reset();
        const QStringList expected = c.remembered ? QStringList{"80CA9F7F00", "80CA9F1700"} : QStringList{"80CA9F7F00"};
        EXPECT_EQ(SavedHistory(), expected) << "a failed command is remembered; one never tried is not";
        // Restores the port, the status and the record of sent commands for the next case.
        SetPortOpen(true);
        cosStatus = 0;
        sent.clear();
    }
}

TEST_P(CosPanels, APickedCommandFillsTheFieldWithoutSendingAndTheHistoryOutlivesThePanel) {
    Make();
    // These are saved when the panel is reset below and loaded again by the new panel.
    for (const char *command : {"00A4040000", "0084000008", "80CA9F7F00"}) Send(command);
    panel.reset();
    Make(); // as the operator does: another card type, then back
    // An empty field shows that the pick, not an earlier entry, fills it.
    panel->SetDlgItemText(GetParam().command, "");
    drv.clearCalls();
    // Picking must not clear the log, which is checked through this counter.
    sink.clears = 0;
    QStringList listed;
    Pick([&](CCosCommandDlg &dlg) {
        listed = Lines(*dlg.List());
        // Row 1 holds the second command sent, 0084000008.
        DoubleClickRow(*dlg.List(), 1);
        EXPECT_FALSE(dlg.isVisible()) << "a pick closes the dialog";
    });
    EXPECT_EQ(listed, QStringList({"00A4040000", "0084000008", "80CA9F7F00"}));
    EXPECT_EQ(panel->GetDlgItemText(GetParam().command), "0084000008");
    EXPECT_TRUE(drv.calls.empty()) << "picking sends nothing";
    EXPECT_EQ(sink.clears, 0);
}

TEST_P(CosPanels, ExitLeavesTheCommandFieldAsItWas) {
    Make();
    Send("00A4040000");
    // Four bytes are below the minimum, but the text is never sent; the test checks only that
    // leaving with Exit keeps it.
    panel->SetDlgItemText(GetParam().command, "11223344");
    Pick([](CCosCommandDlg &dlg) { dlg.Click(ids::cos_command::kExit); });
    EXPECT_EQ(panel->GetDlgItemText(GetParam().command), "11223344");
}

TEST_P(CosPanels, ClearingTheHistoryThenLeavingThePanelLeavesAnEmptyHistoryFile) {
    Make();
    Send("00A4040000");
    Send("0084000008");
    Pick([](CCosCommandDlg &dlg) {
        dlg.Click(ids::cos_command::kClearHistory);
        EXPECT_EQ(dlg.List()->LineCount(), 0);
    });
    panel.reset();
    QFile file(HistoryPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // An empty history is written as a 4-byte zero count and nothing else.
    EXPECT_EQ(file.readAll(), QByteArray(4, '\0')) << "only the zero count";
}

TEST_P(CosPanels, APanelNeverInitialisedLeavesTheHistoryFileAlone) {
    Make();
    Send("00A4040000");
    panel.reset();
    { auto unbuilt = GetParam().make(); } // created but never built
    EXPECT_EQ(SavedHistory(), QStringList{"00A4040000"});
}

// Each answer is listed with its time and command, its status split off and
// explained; when the card refused the command the hint says so, in either
// language, instead of the success message.
TEST_P(CosPanels, AnswersAreListedWithTheirCommandAndTimeAndARefusalIsTheOutcome) {
    struct Case {
        int language;
        const char *answer;
        QString line;   // after the time
        QString hint;
    };
    const Case cases[] = {
        {0, "6F10849000", "  00A4000002  ->  6F1084 9000 (正常结束)", Msg(GetParam().success)},
        {0, "6A82", "  00A4000002  ->  6A82 (未找到文件或应用)", "Error: 卡拒绝了该命令: 6A82 (未找到文件或应用)"},
        {1, "6A82", "  00A4000002  ->  6A82 (file or application not found)",
         "Error: The card refused the command: 6A82 (file or application not found)"},
        {0, "63C1", "  00A4000002  ->  63C1 (校验失败, 低4位为剩余尝试次数)",
         "卡已执行该命令, 但有警告: 63C1 (校验失败, 低4位为剩余尝试次数)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        testing_support::TestContext().SetLanguage(c.language);
        Make();
        // A placeholder hint, so the test sees it replaced by success or refusal alike.
        sink.hint = "earlier success";
        answers = {QByteArray::fromHex(c.answer)};
        Send("00A4000002");
        ASSERT_EQ(Results().LineCount(), 1);
        const QString line = Results().LineAt(0);
        // The first 8 characters are the time as hh:mm:ss; the rest is checked against the case.
        EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(line.left(8)).hasMatch()) << line.toStdString();
        EXPECT_EQ(line.mid(8), c.line);
        // The list keeps the raw answer without the space that separates data from status, for
        // example 6F10849000 rather than "6F1084 9000".
        EXPECT_EQ(Results().AnswerAt(0), QString::fromLatin1(c.answer));
        EXPECT_EQ(sink.hint, c.hint);
        panel.reset();
    }
    testing_support::TestContext().SetLanguage(0);
}

// A 61xx is followed by GET RESPONSE only when the operator asked for it in
// the list's menu; each exchange gets its line.
TEST_P(CosPanels, GetResponseFollowsA61xxOnlyWhenAskedFor) {
    Make();
    // 6104 asks for 4 more bytes, but with the option off nothing follows it.
    answers = {QByteArray::fromHex("6104")};
    Send("00B2010C00");
    EXPECT_EQ(sent.size(), 1) << "off at first";
    EXPECT_EQ(sink.hint, Msg(GetParam().success));

    QAction *option = nullptr;
    // The option is found among the list's actions by its caption in the current language.
    for (QAction *a : Results().findChildren<QAction *>())
        if (a->text() == Msg(MsgId::ResultAutoGetResponse)) option = a;
    ASSERT_NE(option, nullptr);
    EXPECT_FALSE(option->isChecked());
    option->setChecked(true);
    sent.clear();
    answers = {QByteArray::fromHex("6104"), QByteArray::fromHex("112233449000")};
    Send("00B2010C00");
    ASSERT_EQ(sent.size(), 2);
    // The GET RESPONSE command takes its length byte from the 61xx answer: 6104 gives 00C0000004.
    EXPECT_EQ(sent[1].toHex().toUpper(), "00C0000004");
    EXPECT_EQ(Lines(Results()).mid(1), QStringList({"6104", "112233449000"}));
    EXPECT_TRUE(Results().LineAt(2).contains("00C0000004  ->  11223344 9000"));
    EXPECT_EQ(sink.hint, Msg(GetParam().success));
    EXPECT_EQ(sink.logNames(), QStringList(2, QString::fromStdString(GetParam().entry)));
}

// The lines, as shown, go to the clipboard (the selected ones, or all) and
// to a text file the operator names; a cancelled save writes nothing.
TEST_P(CosPanels, TheListCanBeCopiedAndSavedAsText) {
    Make();
    answers = {QByteArray::fromHex("9000"), QByteArray::fromHex("6A82")};
    Send("00A4000002");
    Send("00B0000004");
    // Copying all lines gives each shown line followed by a newline.
    const QString all = Results().LineAt(0) + "\n" + Results().LineAt(1) + "\n";
    // With nothing selected, Ctrl+C copies every line.
    Results().clearSelection();
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(&Results(), &copy);
    EXPECT_EQ(QApplication::clipboard()->text(), all);
    Results().item(1)->setSelected(true);
    QApplication::sendEvent(&Results(), &copy);
    EXPECT_EQ(QApplication::clipboard()->text(), Results().LineAt(1) + "\n");

    // An empty save path acts as a cancelled dialog; the one recorded caption shows the dialog was
    // asked for even though nothing is written.
    host.savePath.clear();
    Results().SaveLinesAsText();
    EXPECT_EQ(host.saveCaptions.size(), 1u);
    host.savePath = dir.filePath("answers.txt");
    Results().SaveLinesAsText();
    QFile saved(host.savePath);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The saved file, read as UTF-8, matches what a copy of all lines gives.
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), all);
}

TEST_P(CosPanels, ARefusedCommandLeavesAFailureOnTheHintNotTheEarlierSuccess) {
    Make();
    Send("00A4040000");
    ASSERT_EQ(sink.hint, Msg(GetParam().success));
    // Two bytes are too short, so the hint switches from the earlier success to the refusal.
    Send("00A4");
    EXPECT_EQ(sink.hint, "Error: " + Msg(MsgId::CosTooShort));
}

INSTANTIATE_TEST_SUITE_P(BothPanels, CosPanels, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<PanelKind> &info) { return std::string(info.param.name); });

} // namespace
