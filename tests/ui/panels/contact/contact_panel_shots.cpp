// Shows the two contact memory card panels with data in them, on a
// temporary bench, and saves a picture of each in the folder named first on
// the command line: at24c16.png after a few bytes were written to the demo
// AT24C16 and the card read back (at24c16-wheel.png one wheel notch further
// down, the next page with its addresses), and at1608.png after the demo AT88SC1608
// was reset, its fuse read, the card authenticated, its configuration zone
// read and a few bytes written to its user zone 1 and the zone read back
// (names end in -en with "en" as the second argument). The third argument
// names the folder of libVorlix.so and vorlix-bench. Every step goes through
// the panels' own buttons; a step that does not end in the success hint
// stops the program. Run it on a real or virtual X screen to see the fonts
// the desktop draws with.
#include "support/PanelShots.h"
#include "app/ReaderDriver.h"
#include "ui/panels/contact/T150_At24Ids.h"
#include "ui/panels/contact/T151_At1608Ids.h"
#include "support/HexViewRows.h"
#include "support/HexViewTyping.h"
#include "support/PortState.h"
#include "support/RecordingHost.h"
#include "support/RecordingSink.h"
#include "ui/panels/contact/CAt1608Dlg.h"
#include "ui/panels/contact/CAt24Dlg.h"
#include "ui/shell/CHexView.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ShellContext.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using testing_support::TypeAt;

using testing_support::RunBench;
using testing_support::Save;
using testing_support::UseInterfaceFont;

// The reader sees only this card in the contact slot from the next port opening.
bool PutInSlot(const QString &binDir, const QString &card) {
    return testing_support::PlaceAndReopen(binDir, card, QStringLiteral("contact"));
}

// The card back on the shelf, so the slot is free for the next one.
bool Leave(const QString &binDir, const QString &card) {
    if (TheDriver().rf_close_com) TheDriver().rf_close_com();
    testing_support::SetPortOpen(false);
    return RunBench(binDir, {"place", card, "shelf"});
}

// Presses a panel button; true when the operation ended in the success hint.
template <class Panel>
bool Press(Panel &panel, int id, const testing_support::RecordingSink &sink, const char *what) {
    panel.Click(id);
    if (sink.hint == Msg(MsgId::Ok)) return true;
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(sink.hint));
    return false;
}

// A few bytes written to the first page, then the whole card read again.
bool ShootAt24(const QString &binDir, const QString &path, const QString &wheelPath,
               const testing_support::RecordingSink &sink) {
    using namespace ids::at24;
    if (!PutInSlot(binDir, QStringLiteral("demo-24c16"))) return false;
    CAt24Dlg panel(17);
    if (!panel.Create(testing_support::TestContext()) || !Press(panel, kReadCard, sink, "AT24C16 read")) return false;
    auto &view = *panel.Item<CHexView>(kHexView);
    TypeAt(view, 0x00, QStringLiteral("546F6C76616E65"));
    TypeAt(view, 0x20, QStringLiteral("0123456789ABCDEF"));
    TypeAt(view, 0x7E, QStringLiteral("C0FFEE42"));
    if (!Press(panel, kWriteCard, sink, "AT24C16 write") || !Press(panel, kReadCard, sink, "AT24C16 read back"))
        return false;
    panel.setWindowTitle(QStringLiteral("at24c16"));
    if (!Save(panel, path)) return false;
    // One notch of the wheel over the view: the next page, its addresses beside its rows.
    panel.show();
    testing_support::TurnWheel(view, 1);
    QApplication::processEvents();
    panel.setWindowTitle(QStringLiteral("at24c16-wheel"));
    return Save(panel, wheelPath) && Leave(binDir, QStringLiteral("demo-24c16"));
}

// The demo card's factory secrets: every password FFFFFF and its issuer's Gc;
// Q0 is the host's random number.
bool ShootAt1608(const QString &binDir, const QString &path, const testing_support::RecordingSink &sink) {
    using namespace ids::at1608;
    if (!PutInSlot(binDir, QStringLiteral("demo-1608"))) return false;
    CAt1608Dlg panel;
    if (!panel.Create(testing_support::TestContext()) || !Press(panel, kReset, sink, "AT88SC1608 reset") ||
        !Press(panel, kReadFuse, sink, "AT88SC1608 fuse read"))
        return false;
    panel.SetDlgItemText(kQ0, QStringLiteral("1234567812345678"));
    panel.SetDlgItemText(kGc, QStringLiteral("4F794A463FF81D81"));
    panel.SetDlgItemText(kSecureCode, QStringLiteral("FFFFFF"));
    if (!Press(panel, kAuthenticate, sink, "AT88SC1608 authenticate") ||
        !Press(panel, kReadConfig, sink, "AT88SC1608 configuration read"))
        return false;
    panel.SelectAndNotify(kZoneList, 1);
    panel.SelectAndNotify(kPasswordSetList, panel.Combo(kPasswordSetList)->findText(QStringLiteral("W1")));
    panel.SetDlgItemText(kPassword, QStringLiteral("FFFFFF"));
    TypeAt(*panel.Item<CHexView>(kUserView), 0x10, QStringLiteral("CAFEBABE00112233"));
    if (!Press(panel, kWriteUser, sink, "AT88SC1608 user zone write") ||
        !Press(panel, kReadUser, sink, "AT88SC1608 user zone read"))
        return false;
    panel.setWindowTitle(QStringLiteral("at1608"));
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
        const bool ok = ShootAt24(run.binDir, run.file("at24c16"), run.file("at24c16-wheel"), sink) &&
                        ShootAt1608(run.binDir, run.file("at1608"), sink);
        for (const auto &box : host.boxes) std::fprintf(stderr, "box: %s\n", qPrintable(box.text));
        return ok;
    });
}
