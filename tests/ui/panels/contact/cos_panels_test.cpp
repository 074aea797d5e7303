// What the contact CPU card panel and the SAM panel share, run on both on a
// scripted driver: the 5-byte rule (odd digits included), the history that
// takes a command before it is sent and survives the panel in its file,
// picking a command from the COS command dialog, the response list, and the
// failures that leave the list alone.
#include "resources/templates/ids/SamIds.h"
#include "resources/templates/ids/T137_CosCommandIds.h"
#include "resources/templates/ids/T148_CpuCardIds.h"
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
#include "ui/shell/Reporting.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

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
    const char *name;
    std::function<std::unique_ptr<CCardPanel>()> make;
    int command, pick, send, results, clear;
    std::string entry;
    MsgId success;
    QString historyFile;
};

const PanelKind kKinds[] = {
    {"cpu", [] { return std::make_unique<CCpuCardDlg>(); }, ids::cpu_card::kCommand, ids::cpu_card::kPickCommand,
     ids::cpu_card::kSend, ids::cpu_card::kResults, ids::cpu_card::kClearResults, "smartcard_cos", MsgId::Ok,
     "cpubooks.j"},
    {"sam", [] { return std::make_unique<CSamDlg>(ids::sam::kTemplateWide); }, ids::sam::kCommand,
     ids::sam::kPickCommand, ids::sam::kSend, ids::sam::kResults, ids::sam::kClearResults, "rf_sam_cos",
     MsgId::SendDone, "samcosbooks.j"},
};

QStringList Lines(const CResultList &list) {
    QStringList lines;
    for (int i = 0; i < list.LineCount(); ++i) lines << list.LineAt(i);
    return lines;
}

QStringList Texts(const CCommandHistory &history) {
    QStringList texts;
    for (int i = 0; i < history.GetCount(); ++i) texts << QString::fromLatin1(*history.GetAt(i));
    return texts;
}

QString CallFailure(int status, const char *name) {
    return QStringLiteral("Error: %1").arg(status, 0, 16) + Msg(MsgId::FunctionLabel) + QString::fromLatin1(name);
}

class CosPanels : public ::testing::TestWithParam<PanelKind> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        platform::SetExecutableDirForTesting(dir.path());
        g_nLanguage = 0;
        SetPortOpen(true);
        const auto answer = [this](int, const unsigned char *cmd, int len, unsigned char *resp, unsigned char *rlen) {
            sent << QByteArray(reinterpret_cast<const char *>(cmd), len);
            resp[0] = 0x90;
            resp[1] = static_cast<unsigned char>(sent.size());
            *rlen = 2;
            return cosStatus;
        };
        drv.on<&CReaderDriver::smartcard_cos>(answer);
        drv.on<&CReaderDriver::rf_sam_cos>(answer);
    }
    void TearDown() override {
        panel.reset();
        SetPortOpen(false);
        platform::SetExecutableDirForTesting(QString());
    }
    void Make() {
        panel = GetParam().make();
        ASSERT_TRUE(panel->Create());
        panel->show();
    }
    void Send(const QString &hex) {
        panel->SetDlgItemText(GetParam().command, hex);
        panel->Click(GetParam().send);
    }
    CResultList &Results() { return *panel->Item<CResultList>(GetParam().results); }
    QString HistoryPath() const { return dir.filePath(GetParam().historyFile); }
    QStringList SavedHistory() const {
        CCommandHistory saved;
        EXPECT_TRUE(saved.Load(HistoryPath()));
        return Texts(saved);
    }
    // Presses the pick button; while the modal dialog is up, act on it.
    void Pick(std::function<void(CCosCommandDlg &)> act) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto *dlg = qobject_cast<CCosCommandDlg *>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            seen = true;
            act(*dlg);
            if (dlg->isVisible()) dlg->reject();
        });
        panel->Click(GetParam().pick);
        EXPECT_TRUE(seen);
    }

    QTemporaryDir dir;
    RecordingHost host;
    RecordingSink sink;
    ScriptedDriver drv;
    QList<QByteArray> sent;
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
    Make();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        host.clear();
        drv.clearCalls();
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
            EXPECT_EQ(sent.last().toHex().toUpper(), c.sentHex);
            EXPECT_EQ(sink.hint, Msg(GetParam().success));
        }
    }
    panel.reset();
    EXPECT_EQ(SavedHistory(), QStringList({"00A4040000", "00A404000F", "00A4040007A0000000031010"}))
        << "refused commands never reach the history; the history holds even-length hex";
}

TEST_P(CosPanels, EachResponseBecomesTheOnlySelectedLineAndClearEmptiesTheList) {
    Make();
    Send("0084000008");
    Send("0084000008");
    EXPECT_EQ(Lines(Results()), QStringList({"9001", "9002"}));
    ASSERT_EQ(Results().selectedItems().size(), 1);
    EXPECT_EQ(Results().selectedItems().front(), Results().item(1));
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
    const Case cases[] = {{"card refuses", true, 0x6F, true}, {"port closed", false, 0, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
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
        SetPortOpen(true);
        cosStatus = 0;
        sent.clear();
    }
}

TEST_P(CosPanels, APickedCommandFillsTheFieldWithoutSendingAndTheHistoryOutlivesThePanel) {
    Make();
    for (const char *command : {"00A4040000", "0084000008", "80CA9F7F00"}) Send(command);
    panel.reset();
    Make(); // as the operator does: another card type, then back
    panel->SetDlgItemText(GetParam().command, "");
    drv.clearCalls();
    sink.clears = 0;
    QStringList listed;
    Pick([&](CCosCommandDlg &dlg) {
        listed = Lines(*dlg.List());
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
    EXPECT_EQ(file.readAll(), QByteArray(4, '\0')) << "only the zero count";
}

TEST_P(CosPanels, APanelNeverInitialisedLeavesTheHistoryFileAlone) {
    Make();
    Send("00A4040000");
    panel.reset();
    { auto unbuilt = GetParam().make(); } // created but never built
    EXPECT_EQ(SavedHistory(), QStringList{"00A4040000"});
}

INSTANTIATE_TEST_SUITE_P(BothPanels, CosPanels, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<PanelKind> &info) { return std::string(info.param.name); });

} // namespace
