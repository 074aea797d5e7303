// Shows the ISO 14443-4 CPU card panel with answers in it, on a temporary
// bench, and saves a picture of it in the folder named first on the command
// line: mifare_pro.png after the demo type A CPU card was reset and sent a
// SELECT of its master file and a READ BINARY, desfire.png after the demo
// DESFire-class card was reset and sent GetVersion and the selection of its
// application (names end in -en with "en" as the second argument). The third
// argument names the folder of libVorlix.so and vorlix-bench. Every step goes
// through the panel's own buttons; a step that does not end in its success
// hint stops the program. Run it on a real or virtual X screen to see the
// fonts the desktop draws with.
#include "support/PanelShots.h"
#include "app/ReaderDriver.h"
#include "platform/Paths.h"
#include "ui/panels/iso14443_4/T136_MifareProIds.h"
#include "support/PortState.h"
#include "support/RecordingHost.h"
#include "support/RecordingSink.h"
#include "ui/panels/iso14443_4/CMifareProDlg.h"
#include "ui/shell/CardTypes.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ShellContext.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace ids::mifare_pro;
using testing_support::RunBench;
using testing_support::Save;
using testing_support::UseInterfaceFont;

// The reader sees only this card in its field from the next port opening.
bool PutInField(const QString &binDir, const QString &card) {
    if (TheDriver().rf_close_com) TheDriver().rf_close_com();
    testing_support::SetPortOpen(false);
    if (!RunBench(binDir, {"place", card, "field"}) || !RunBench(binDir, {"remove", "demo-1k"})) return false;
    if (TheDriver().rf_init_com(0, 14400) != 0) return false;
    testing_support::SetPortOpen(true);
    return true;
}

bool Leave(const QString &binDir, const QString &card) {
    if (TheDriver().rf_close_com) TheDriver().rf_close_com();
    testing_support::SetPortOpen(false);
    return RunBench(binDir, {"place", card, "shelf"});
}

// Presses a panel button; true when the operation ended in that hint.
bool Press(CMifareProDlg &panel, int id, MsgId success, const testing_support::RecordingSink &sink,
           const char *what) {
    panel.Click(id);
    if (sink.hint == Msg(success)) return true;
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(sink.hint));
    return false;
}

// Resets the card, sends the commands and saves the panel.
bool Shoot(const QString &binDir, const QString &card, CardCode code, const QStringList &commands,
           const QString &path, const testing_support::RecordingSink &sink) {
    if (!PutInField(binDir, card)) return false;
    CMifareProDlg panel(Code(code));
    if (!panel.Create(testing_support::TestContext()) || !Press(panel, kReset, MsgId::ResetDone, sink, "reset")) return false;
    for (const QString &command : commands) {
        panel.SetDlgItemText(kCommand, command);
        if (!Press(panel, kSend, MsgId::SendDone, sink, qPrintable(command))) return false;
    }
    panel.setWindowTitle(card);
    return Save(panel, path) && Leave(binDir, card);
}

} // namespace

int main(int argc, char **argv) {
    return testing_support::RunShotProgram(argc, argv, [](const testing_support::ShotRun &run) {
        // No message box may wait for a hand on a virtual screen: the boxes are
        // answered OK and counted, the hint line is kept to judge each step.
        testing_support::RecordingHost host;
        testing_support::RecordingSink sink;
        host.screen = QApplication::primaryScreen()->size();
        const bool ok = Shoot(run.binDir, QStringLiteral("demo-pro"), CardCode::MifarePro,
                              {"00A40000023F00", "00B0810020"}, run.file("mifare_pro"), sink) &&
                        Shoot(run.binDir, QStringLiteral("demo-desfire"), CardCode::MifareDesfire,
                              {"60", "AF", "AF", "5A010000"}, run.file("desfire"), sink);
        for (const auto &box : host.boxes) std::fprintf(stderr, "box: %s\n", qPrintable(box.text));
        return ok;
    });
}
