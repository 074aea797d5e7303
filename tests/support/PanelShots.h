// What the panel shot programs share: vorlix-bench on the shot's bench, the
// program's interface font, and a picture of a window as the X server shows it.
#pragma once

#include "app/ReaderDriver.h"
#include "support/TestContext.h"
#include "app/Settings.h"
#include "platform/Paths.h"
#include "support/PortState.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <functional>

namespace testing_support {

inline bool RunBench(const QString &binDir, const QStringList &args) {
    QProcess tool;
    tool.start(binDir + "/vorlix-bench", args);
    return tool.waitForFinished(10000) && tool.exitCode() == 0;
}

// Only this card in that place (contact, sam, field...) as the reader sees
// it from the next port opening, which follows at once.
inline bool PlaceAndReopen(const QString &binDir, const QString &card, const QString &place) {
    if (TheDriver().rf_close_com) TheDriver().rf_close_com();
    SetPortOpen(false);
    if (!RunBench(binDir, {"place", card, place})) return false;
    if (TheDriver().rf_init_com(0, 14400) != 0) return false;
    SetPortOpen(true);
    return true;
}

// The program's interface font: the desktop's at 9 points, with fonts that
// hold the Chinese texts behind it.
inline void UseInterfaceFont() {
    QFont font = QApplication::font();
    font.setPointSize(9);
    font.setFamilies({font.family(), QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Droid Sans Fallback")});
    QApplication::setFont(font);
}

// The window as the X server shows it, so the picture has the desktop's fonts.
// The server is asked only once the window is exposed and painted; a picture
// it gives back black (taken before the first paint reached it) is replaced
// by the window's own rendering.
inline bool Save(QWidget &window, const QString &path) {
    window.show();
    window.raise();
    QElapsedTimer waited;
    waited.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && waited.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    window.repaint();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    QPixmap shot = window.screen()->grabWindow(window.winId());
    const auto allBlack = [](const QPixmap &p) {
        const QImage image = p.toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(0, 0, 0)) return false;
        return true;
    };
    if (shot.isNull() || shot.size() != window.size() || allBlack(shot)) shot = window.grab();
    return shot.save(path);
}

// What a shot program's pictures need: the folder of libVorlix.so and
// vorlix-bench, the output folder, the language, and the file name ending
// (-en.png for English).
struct ShotRun {
    QString binDir;
    QDir out;
    bool english = false;
    QString suffix;
    QString file(const QString &name) const { return out.filePath(name + suffix); }
};

// The frame every shot program shares: its arguments (<output folder> <zh|en>
// <folder of libVorlix.so>), the interface font and language, the demo bench
// and the command histories in a temporary folder, the driver bound; then
// `shoot` takes the pictures; the port is closed and the driver let go.
inline int RunShotProgram(int argc, char **argv, const std::function<bool(const ShotRun &)> &shoot) {
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <output folder> <zh|en> <folder of libVorlix.so>\n", argv[0]);
        return 2;
    }
    UseInterfaceFont();
    ShotRun run;
    run.out = QDir(QString::fromLocal8Bit(argv[1]));
    run.english = QString::fromLocal8Bit(argv[2]) == QStringLiteral("en");
    run.binDir = QString::fromLocal8Bit(argv[3]);
    run.suffix = run.english ? QStringLiteral("-en.png") : QStringLiteral(".png");
    testing_support::TestContext().SetLanguage(run.english ? 1 : 0);

    QTemporaryDir work;
    if (!work.isValid()) return 1;
    qputenv("VORLIX_BENCH", work.filePath("bench.json").toLocal8Bit());
    // The histories go to the temporary folder; the background pictures come along.
    platform::SetExecutableDirForTesting(work.path());
    QFile::copy(run.binDir + QStringLiteral("/SL_Paper.rcc"), work.filePath(QStringLiteral("SL_Paper.rcc")));
    if (!RunBench(run.binDir, {"reset"}) || !TheDriver().Bind(run.binDir + "/libVorlix.so")) return 1;
    const bool ok = shoot(run);
    if (TheDriver().rf_close_com) TheDriver().rf_close_com();
    SetPortOpen(false);
    TheDriver().Release();
    std::printf("%s\n", qPrintable(run.out.absolutePath()));
    return ok ? 0 : 1;
}

} // namespace testing_support
