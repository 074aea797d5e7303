// Shows the ISO 15693 panel after an inventory and a read of a Tag_it label
// on a temporary bench, with the memory's second page in view (three of its
// blocks written and one locked through the panel first, so the page and its
// status column hold more than the blank label's zeros), and saves a
// picture of it: iso15693-page2.png in the folder named first on the command
// line (iso15693-page2-en.png with "en" as the second argument). The third
// argument names the folder of libVorlix.so and vorlix-bench. Run it on a
// real or virtual X screen to see the fonts the desktop draws with.
#include "support/PanelShots.h"
#include "support/HexViewTyping.h"
#include "app/ReaderDriver.h"
#include "resources/templates/ids/T146_Iso15693Ids.h"
#include "support/PortState.h"
#include "ui/panels/iso15693/CIso15693Dlg.h"
#include "ui/shell/CHexView.h"
#include "ui/shell/Reporting.h"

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
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <output folder> <zh|en> <folder of libVorlix.so>\n", argv[0]);
        return 2;
    }
    UseInterfaceFont();
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const bool english = QString::fromLocal8Bit(argv[2]) == QStringLiteral("en");
    const QString binDir = QString::fromLocal8Bit(argv[3]);
    g_nLanguage = english ? 1 : 0;

    QTemporaryDir bench;
    if (!bench.isValid()) return 1;
    qputenv("VORLIX_BENCH", bench.filePath("bench.json").toLocal8Bit());
    if (!RunBench(binDir, {"place", "demo-tagit", "field"}) || !RunBench(binDir, {"remove", "demo-1k"})) return 1;
    if (!TheDriver().Bind(binDir + "/libVorlix.so") || TheDriver().rf_init_com(0, 14400) != 0) return 1;
    testing_support::SetPortOpen(true);

    bool ok = false;
    {
        CIso15693Dlg panel(false);
        if (panel.Create()) {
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
            ok = Save(panel, out.filePath(english ? "iso15693-page2-en.png" : "iso15693-page2.png"));
        }
    }
    TheDriver().rf_close_com();
    testing_support::SetPortOpen(false);
    TheDriver().Release();
    std::printf("%s\n", qPrintable(out.absolutePath()));
    return ok ? 0 : 1;
}
