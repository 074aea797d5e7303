// Tolvane: start-up, the event loop, exit.
#include "app/CTolvaneApp.h"
#include "app/ReaderDriver.h"
#include "app/Settings.h"
#include "ui/main/AutoAnswerHost.h"
#include "ui/main/QuitAfterFirstPaint.h"
#include "ui/main/CardCatalog.h"
#include "ui/settings/CBackgroundDlg.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CReaderPort.h"
#include "ui/shell/ShellContext.h"

#include <QApplication>

#include <memory>

namespace {
// The desktop's font at 9 points, with fonts that hold the Chinese texts
// behind it for the characters it lacks.
void UseInterfaceFont() {
    QFont font = QApplication::font();
    font.setPointSize(9);
    font.setFamilies({font.family(), QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Droid Sans Fallback")});
    QApplication::setFont(font);
}
} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    UseInterfaceFont();
    AutoAnswerHost autoAnswer;

    UseCardCatalog(TolvaneCards());
    CTolvaneApp tolvane;
    // The language, driver, port and sink the window and its panels are
    // handed, made once the settings are read.
    std::unique_ptr<CShellContext> context;
    std::unique_ptr<CMainFrame> frame;
    QuitAfterFirstPaint *quitAfterShow = nullptr;
    const CTolvaneApp::UiSteps steps{
        [&] {
            context = std::make_unique<CShellContext>(TheDriver(), ThePort(), TheSettings().Language);
            frame = std::make_unique<CMainFrame>(*context, &CreatePanelForCode, &CBackgroundDlg::Choose);
            quitAfterShow = new QuitAfterFirstPaint(frame.get());
            return true;
        },
        [&] { frame->ShowMaximized(); },
        [&] {
            frame->ShowCardTypeAtStartup();
            frame->repaint();
            frame->ConnectAtStartup();
        },
    };
    if (tolvane.InitInstance(steps)) {
        quitAfterShow->ArmForEventLoop();
        app.exec();
    }
    frame.reset(); // the panel saves what it keeps before the driver goes
    return tolvane.ExitInstance();
}
