// Shows the settings panel and the test panel as an operator sees them, with
// fields filled as after a session with the reader, and saves a picture of
// each window: settings-panel.png (two PC/SC readers listed, one chosen),
// settings-port-list.png (its port list open), settings-panel-no-service.png
// (no PC/SC service) and test-panel.png in
// the folder named on the command line (settings-panel-en.png and test-panel-en.png with "en"
// as the second argument, in the English interface). Run it on a real or virtual X screen
// (tools/screenshots-settings.sh) to see the fonts the desktop draws with.
#include "app/Settings.h"
#include "support/TestContext.h"
#include "ui/settings/T135_PortSetIds.h"
#include "ui/settings/T158_TestIds.h"
#include "ui/settings/CPortSetDlg.h"
#include "ui/settings/CTestDlg.h"
#include "ui/shell/CResultList.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <utility>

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

template <class Panel, class... Args>
bool Shoot(const QString &path, Args &&...args) {
    Panel panel(nullptr, std::forward<Args>(args)...);
    if (!panel.Create(testing_support::TestContext())) return false;
    FillAsAfterASession(panel);
    panel.setWindowTitle(QFileInfo(path).baseName());
    return Save(panel, path);
}

// The port list open, over the panel: the serial ports, then the readers.
bool ShootPortList(const QString &path, const ReaderLister &lister) {
    CPortSetDlg panel(nullptr, lister);
    if (!panel.Create(testing_support::TestContext())) return false;
    panel.setWindowTitle(QFileInfo(path).baseName());
    panel.show();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    QComboBox *ports = panel.Combo(ids::port_set::kPort);
    ports->showPopup();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    const QRect area = panel.frameGeometry().united(ports->view()->window()->frameGeometry());
    const QPixmap shot = panel.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    ports->hidePopup();
    return !shot.isNull() && shot.save(path);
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
    const QString chosen = QStringLiteral("ACME Contactless Reader [PICC] 00 00");
    TheSettings().PcscReader = chosen;
    const ReaderLister twoReaders = [chosen] {
        return ReaderListing{ReaderListing::State::Listed, {chosen, QStringLiteral("Virtual PCD 00 01")}, 0};
    };
    bool ok = Shoot<CPortSetDlg>(out.filePath("settings-panel" + suffix), twoReaders);
    ok = ShootPortList(out.filePath("settings-port-list" + suffix), twoReaders) && ok;
    TheSettings().PcscReader.clear();
    const ReaderLister noService = [] { return ReaderListing{ReaderListing::State::NoService, {}, 0x0F}; };
    ok = Shoot<CPortSetDlg>(out.filePath("settings-panel-no-service" + suffix), noService) && ok;
    ok = Shoot<CTestDlg>(out.filePath("test-panel" + suffix)) && ok;
    std::printf("%s\n", qPrintable(out.absolutePath()));
    return ok ? 0 : 1;
}
