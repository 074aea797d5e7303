// Shows the SR176 and SRIX4K panels with data in them, on a temporary
// bench, and saves pictures in the folder named first on the command line:
// sr176.png after a block was written to the demo SR176 and the chip read
// back, srix4k.png and srix4k-page2.png (the first and the second page of
// the block grid) after the demo SRIX4K's UID was read, a block of each page
// written and the chip read back (names end in -en with "en" as the second
// argument). The third argument names the folder of libVorlix.so and
// vorlix-bench. Every step goes through the panels' own buttons; a step that
// does not end in its success hint stops the program.
#include "support/PanelShots.h"
#include "app/ReaderDriver.h"
#include "ui/panels/iso14443b/T144_Sr176Ids.h"
#include "ui/panels/iso14443b/T145_Srix4kIds.h"
#include "support/PortState.h"
#include "support/RecordingHost.h"
#include "support/RecordingSink.h"
#include "ui/panels/iso14443b/CSr176Dlg.h"
#include "ui/panels/iso14443b/CSrix4kDlg.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ShellContext.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using testing_support::RunBench;
using testing_support::Save;
using testing_support::UseInterfaceFont;

// The reader sees only this chip in the field from the next port opening.
bool Alone(const QString &binDir, const QString &card) {
    if (TheDriver().rf_close_com) TheDriver().rf_close_com();
    testing_support::SetPortOpen(false);
    if (!RunBench(binDir, {"reset"}) || !RunBench(binDir, {"place", card, "field"}) ||
        !RunBench(binDir, {"remove", "demo-1k"}))
        return false;
    if (TheDriver().rf_init_com(0, 14400) != 0) return false;
    testing_support::SetPortOpen(true);
    return true;
}

// Presses a panel button; true when the operation ended in the hint expected.
bool Press(CCardPanel &panel, int id, MsgId success, const testing_support::RecordingSink &sink, const char *what) {
    panel.Click(id);
    if (sink.hint == Msg(success)) return true;
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(sink.hint));
    return false;
}

bool WriteBlock(CCardPanel &panel, int list, int field, int block, const QString &data,
                const testing_support::RecordingSink &sink, int writeButton) {
    panel.SetDlgItemText(field, data);
    panel.SelectAndNotify(list, panel.Combo(list)->findData(block));
    return Press(panel, writeButton, MsgId::WriteDone, sink, "write");
}

bool ShootSr176(const QString &binDir, const QString &path, const testing_support::RecordingSink &sink) {
    using namespace ids::sr176;
    if (!Alone(binDir, QStringLiteral("demo-sr176"))) return false;
    CSr176Dlg panel;
    if (!panel.Create(testing_support::TestContext()) || !Press(panel, kRequest, MsgId::CardFound, sink, "SR176 request") ||
        !WriteBlock(panel, kBlockList, BlockField(5), 5, QStringLiteral("C0DE"), sink, kWrite) ||
        !Press(panel, kRead, MsgId::ReadDone, sink, "SR176 read"))
        return false;
    panel.SetDlgItemText(kLockReg, QStringLiteral("04"));
    panel.setWindowTitle(QStringLiteral("sr176"));
    return Save(panel, path);
}

// The press on a tab, as the window system delivers it.
void PressAt(QWidget &w, const QPoint &at) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(w.mapToGlobal(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &press);
}

bool ShootSrix4k(const QString &binDir, const QString &path, const QString &page2Path,
                 const testing_support::RecordingSink &sink) {
    using namespace ids::srix4k;
    if (!Alone(binDir, QStringLiteral("demo-srix4k"))) return false;
    CSrix4kDlg panel;
    if (!panel.Create(testing_support::TestContext())) return false;
    panel.resize(1180, panel.height());
    panel.LayoutForScreen(1280);
    if (!Press(panel, kRequest, MsgId::CardFound, sink, "SRIX4K request") ||
        !Press(panel, kReadUid, MsgId::UidRead, sink, "SRIX4K UID") ||
        !WriteBlock(panel, kBlockList, BlockField(20), 20, QStringLiteral("546F6C76"), sink, kWrite) ||
        !WriteBlock(panel, kBlockList, BlockField(100), 100, QStringLiteral("CAFEBABE"), sink, kWrite) ||
        !Press(panel, kRead, MsgId::ReadDone, sink, "SRIX4K read"))
        return false;
    panel.setWindowTitle(QStringLiteral("srix4k"));
    if (!Save(panel, path)) return false;
    PressAt(panel, panel.Geometry().TabRect(1).center());
    return Save(panel, page2Path);
}

} // namespace

int main(int argc, char **argv) {
    return testing_support::RunShotProgram(argc, argv, [](const testing_support::ShotRun &run) {
        // No message box may wait for a hand on a virtual screen: the boxes are
        // answered OK and counted, the hint line is kept to judge each step.
        testing_support::RecordingHost host;
        testing_support::RecordingSink sink;
        host.screen = QApplication::primaryScreen()->size();
        const bool ok = ShootSr176(run.binDir, run.file("sr176"), sink) &&
                        ShootSrix4k(run.binDir, run.file("srix4k"), run.file("srix4k-page2"), sink);
        for (const auto &box : host.boxes) std::fprintf(stderr, "box: %s\n", qPrintable(box.text));
        return ok;
    });
}
