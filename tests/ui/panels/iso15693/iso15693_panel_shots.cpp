// Shows the ISO 15693 panel after an inventory and a read of a Tag_it label
// on a temporary bench, with the memory's second page in view (three of its
// blocks written and one locked through the panel first, so the page and its
// status column hold more than the blank label's zeros), and saves a
// picture of it: iso15693-page2.png in the folder named first on the command
// line (iso15693-page2-en.png with "en" as the second argument). The third
// argument names the folder of libVorlix.so and vorlix-bench. Run it on a
// real or virtual X screen to see the fonts the desktop draws with.
#include "support/PanelShots.h"
#include "support/TestContext.h"
#include "support/HexViewTyping.h"
#include "app/ReaderDriver.h"
#include "ui/panels/iso15693/T146_Iso15693Ids.h"
#include "support/PortState.h"
#include "ui/panels/iso15693/CIso15693Dlg.h"
#include "ui/shell/CHexView.h"
#include "ui/shell/ShellContext.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace ids::iso15693;

using testing_support::RunBench;
using testing_support::Save;
using testing_support::UseInterfaceFont;

} // namespace

int main(int argc, char **argv) {
    return testing_support::RunShotProgram(argc, argv, [](const testing_support::ShotRun &run) {
        if (!RunBench(run.binDir, {"place", "demo-tagit", "field"}) || !RunBench(run.binDir, {"remove", "demo-1k"}))
            return false;
        if (TheDriver().rf_init_com(0, 14400) != 0) return false;
        testing_support::SetPortOpen(true);
        CIso15693Dlg panel(false);
        if (!panel.Create(testing_support::TestContext())) return false;
        panel.Click(kInventory);
        panel.Click(kRead);
        panel.Item<QScrollBar>(kPageScroll)->setValue(1);
        // Blocks 17 to 19 written, block 18 locked, then the whole label read again.
        auto &view = *panel.Item<CHexView>(kMemoryView);
        testing_support::TypeAt(view, 4, QStringLiteral("0123456789ABCDEFFEDCBA98"));
        panel.Click(kWrite);
        panel.SelectIndex(kBlockList, 18);
        panel.Click(kLock);
        panel.Click(kRead);
        panel.setWindowTitle(QStringLiteral("iso15693-page2"));
        return Save(panel, run.file("iso15693-page2"));
    });
}
