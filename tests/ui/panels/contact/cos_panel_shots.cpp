// Shows the contact CPU card panel, its COS command dialog and the SAM panel
// with data in them, on a temporary bench, and saves a picture of each in
// the folder named first on the command line: cpu-card.png after the demo
// CPU card was reset and sent four commands and one the card refuses,
// each answer with its status in words, cos-command.png with those
// commands in the dialog, and sam.png after the demo SAM was reset and sent
// a command and a block was encrypted (names end in -en with "en" as the
// second argument). The third argument names the folder of libVorlix.so and
// vorlix-bench. Every step goes through the panels' own buttons; a step
// that does not end in its success hint stops the program.
#include "support/PanelShots.h"
#include "app/ReaderDriver.h"
#include "platform/Paths.h"
#include "ui/panels/contact/SamIds.h"
#include "ui/panels/contact/T148_CpuCardIds.h"
#include "support/PortState.h"
#include "support/RecordingHost.h"
#include "support/RecordingSink.h"
#include "ui/panels/contact/CCpuCardDlg.h"
#include "ui/panels/contact/CSamDlg.h"
#include "ui/shell/CCosCommandDlg.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ShellContext.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using testing_support::PlaceAndReopen;
using testing_support::RunBench;
using testing_support::Save;

// Presses a panel button; true when the operation ended in the given hint.
bool Press(CCardPanel &panel, int id, MsgId success, const testing_support::RecordingSink &sink, const char *what) {
    panel.Click(id);
    if (sink.hint == Msg(success)) return true;
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(sink.hint));
    return false;
}

bool Send(CCardPanel &panel, int field, int button, MsgId success, const char *command,
          const testing_support::RecordingSink &sink) {
    panel.SetDlgItemText(field, QString::fromLatin1(command));
    return Press(panel, button, success, sink, command);
}

bool ShootCpuCard(const QString &binDir, const QString &panelPath, const QString &dialogPath,
                  const testing_support::RecordingSink &sink) {
    using namespace ids::cpu_card;
    if (!PlaceAndReopen(binDir, QStringLiteral("demo-cpu"), QStringLiteral("contact"))) return false;
    CCpuCardDlg panel;
    if (!panel.Create(testing_support::TestContext()) || !Press(panel, kReset, MsgId::ResetDone, sink, "CPU card reset")) return false;
    for (const char *command : {"00A4000C023F00", "00A4040C06F05643505501", "0084000008", "00B0950010"})
        if (!Send(panel, kCommand, kSend, MsgId::Ok, command, sink)) return false;
    // A file the card does not hold: the answer's status in words, and the refusal on the hint.
    panel.SetDlgItemText(kCommand, QStringLiteral("00A4000C02EF99"));
    panel.Click(kSend);
    if (!sink.hint.startsWith(QStringLiteral("Error: ") + Msg(MsgId::CardRefusedCommand))) {
        std::fprintf(stderr, "refused select: %s\n", qPrintable(sink.hint));
        return false;
    }
    panel.setWindowTitle(QStringLiteral("cpu-card"));
    if (!Save(panel, panelPath)) return false;
    CCosCommandDlg dialog(testing_support::TestContext(), panel.Console().History(), &panel);
    return Save(dialog, dialogPath);
}

bool ShootSam(const QString &binDir, const QString &path, const testing_support::RecordingSink &sink) {
    using namespace ids::sam;
    if (!PlaceAndReopen(binDir, QStringLiteral("demo-sam"), QStringLiteral("sam"))) return false;
    CSamDlg panel(kTemplateWide);
    if (!panel.Create(testing_support::TestContext())) return false;
    panel.Click(kBaud38400);
    if (!Press(panel, kReset, MsgId::ResetDone, sink, "SAM reset") ||
        !Send(panel, kCommand, kSend, MsgId::SendDone, "0084000008", sink))
        return false;
    panel.SetDlgItemText(kKey1, QStringLiteral("0123456789ABCDEF"));
    panel.SetDlgItemText(kKey2, QStringLiteral("FEDCBA9876543210"));
    panel.SetDlgItemText(kData, QStringLiteral("0123456789ABCDE7"));
    panel.Click(kEncrypt);
    panel.setWindowTitle(QStringLiteral("sam"));
    return Save(panel, path);
}

} // namespace

int main(int argc, char **argv) {
    return testing_support::RunShotProgram(argc, argv, [](const testing_support::ShotRun &run) {
        // No message box may wait for a hand on a virtual screen: the boxes are
        // answered OK and counted, the hint line is kept to judge each step.
        testing_support::RecordingHost host;
        testing_support::RecordingSink sink;
        host.screen = QApplication::primaryScreen()->size();
        const bool ok = ShootCpuCard(run.binDir, run.file("cpu-card"), run.file("cos-command"), sink) &&
                        ShootSam(run.binDir, run.file("sam"), sink);
        for (const auto &box : host.boxes) std::fprintf(stderr, "box: %s\n", qPrintable(box.text));
        return ok;
    });
}
