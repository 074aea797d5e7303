// Shows the settings panel and the test panel as an operator sees them, with
// fields filled as after a session with the reader, and saves a picture of
// each window: settings-panel.png and test-panel.png in the folder named on
// the command line (settings-panel-en.png and test-panel-en.png with "en"
// as the second argument, in the English interface). Run it on a real or virtual X screen
// (tools/screenshots-settings.sh) to see the fonts the desktop draws with.
#include "app/Settings.h"
#include "ui/settings/T135_PortSetIds.h"
#include "ui/settings/T158_TestIds.h"
#include "ui/settings/CPortSetDlg.h"
#include "ui/settings/CTestDlg.h"
#include "ui/shell/CResultList.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

namespace {

void FillAsAfterASession(CPortSetDlg &dlg) {
    using namespace ids::port_set;
    dlg.SetDlgItemText(kModel, "VRL-6F Vorlix virtual reader");
    dlg.SetDlgItemText(kLibVersion, "1.0");
    dlg.SetDlgItemText(kDeviceMark, "0100");
    dlg.SetDlgItemText(kBeepTime, "0A");
    for (int id = kFirstSupportCard; id < kFirstSupportCard + 10; ++id) dlg.CheckDlgButton(id, true);
}

void FillAsAfterASession(CTestDlg &dlg) {
    using namespace ids::test;
    dlg.SetDlgItemText(kData, "9320");
    auto *results = dlg.Item<CResultList>(kResults);
    results->AddLine("0400");
    results->AddLine("5C3E9A21D9");
    results->AddLine(QString("0123456789ABCDEF").repeated(10));
    results->AddLine("08B6DD");
}

// The window as the X server shows it, so the picture has the desktop's fonts.
bool Save(QWidget &window, const QString &path) {
    window.show();
    window.raise();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    QPixmap shot = window.screen()->grabWindow(window.winId());
    if (shot.isNull() || shot.size() != window.size()) shot = window.grab();
    return shot.save(path);
}

template <class Panel>
bool Shoot(const QString &path) {
    Panel panel;
    if (!panel.Create()) return false;
    FillAsAfterASession(panel);
    panel.setWindowTitle(QFileInfo(path).baseName());
    return Save(panel, path);
}

// The program's interface font: the desktop's at 9 points, with fonts that
// hold the Chinese texts behind it.
void UseInterfaceFont() {
    QFont font = QApplication::font();
    font.setPointSize(9);
    font.setFamilies({font.family(), QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Droid Sans Fallback")});
    QApplication::setFont(font);
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    UseInterfaceFont();
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    TheSettings().ComPort = 1;
    const bool english = argc > 2 && QString::fromLocal8Bit(argv[2]) == QStringLiteral("en");
    TheSettings().Language = english ? 1 : 0;
    const QString suffix = english ? QStringLiteral("-en.png") : QStringLiteral(".png");
    bool ok = Shoot<CPortSetDlg>(out.filePath("settings-panel" + suffix));
    ok = Shoot<CTestDlg>(out.filePath("test-panel" + suffix)) && ok;
    std::printf("%s\n", qPrintable(out.absolutePath()));
    return ok ? 0 : 1;
}
