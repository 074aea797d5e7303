// Shows the AT88RF020 and TRH1064 panels with a card's data in them, on a
// temporary bench, and saves a picture of each: at88rf020-read.png (the
// card requested, the password checked, page 5 written and locked, the
// card read) and trh1064-rights.png (the serial number, pages 0 and 1 read
// after the configuration byte put page 2 behind the key and made page 3 a
// counter) in the folder named first on the command line (names ending in
// -en with "en" as the second argument). The third argument names the
// folder of libVorlix.so and vorlix-bench. Run it on a real or virtual X
// screen to see the fonts the desktop draws with.
#include "support/PanelShots.h"
#include "support/TestContext.h"
#include "app/ReaderDriver.h"
#include "ui/panels/iso14443b/T132_At88rf020Ids.h"
#include "ui/panels/iso14443b/T159_Trh1064Ids.h"
#include "support/PortState.h"
#include "ui/panels/iso14443b/CAt88rf020Dlg.h"
#include "ui/panels/iso14443b/CTrh1064Dlg.h"
#include "ui/shell/ShellContext.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using testing_support::RunBench;
using testing_support::Save;
using testing_support::UseInterfaceFont;

// This card alone in the field (the other one back on the shelf), and the port opened on it.
bool OnlyInField(const QString &binDir, const QString &card, const QString &other) {
    TheDriver().rf_close_com();
    return RunBench(binDir, {"place", card, "field"}) && RunBench(binDir, {"place", other, "shelf"}) &&
           RunBench(binDir, {"remove", "demo-1k"}) && TheDriver().rf_init_com(0, 14400) == 0;
}

void Choose(CCardPanel &panel, int listId, int value) {
    panel.SelectAndNotify(listId, panel.Combo(listId)->findData(value));
}

bool ShootAt88rf020(const QString &path) {
    using namespace ids::at88rf020;
    CAt88rf020Dlg panel;
    if (!panel.Create(testing_support::TestContext())) return false;
    panel.Click(kReqB);
    panel.SetDlgItemText(kPassword, QStringLiteral("FFFFFFFFFFFFFFFF"));
    panel.Click(kCheck);
    panel.SetDlgItemText(PageField(5), QStringLiteral("0123456789ABCDEF"));
    Choose(panel, kPageList, 5);
    panel.Click(kWriteCard);
    panel.SetDlgItemText(kLockBytes, QStringLiteral("20000000"));
    panel.Click(kLock);
    panel.Click(kReadCard);
    panel.setWindowTitle(QStringLiteral("at88rf020-read"));
    return Save(panel, path);
}

bool ShootTrh1064(const QString &path) {
    using namespace ids::trh1064;
    CTrh1064Dlg panel;
    if (!panel.Create(testing_support::TestContext())) return false;
    panel.Click(kSearchCard);
    panel.SetDlgItemText(kPage0, QStringLiteral("0011223344556630"));
    Choose(panel, kPageList, 0);
    panel.Click(kWrite);
    panel.Click(kRead);
    Choose(panel, kPageList, 1);
    panel.Click(kRead);
    panel.setWindowTitle(QStringLiteral("trh1064-rights"));
    return Save(panel, path);
}

} // namespace

int main(int argc, char **argv) {
    return testing_support::RunShotProgram(argc, argv, [](const testing_support::ShotRun &run) {
        testing_support::SetPortOpen(true);
        return OnlyInField(run.binDir, QStringLiteral("demo-at88rf020"), QStringLiteral("demo-trh1064")) &&
               ShootAt88rf020(run.file("at88rf020-read")) &&
               OnlyInField(run.binDir, QStringLiteral("demo-trh1064"), QStringLiteral("demo-at88rf020")) &&
               ShootTrh1064(run.file("trh1064-rights"));
    });
}
