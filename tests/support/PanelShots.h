// What the panel shot programs share: vorlix-bench on the shot's bench, the
// program's interface font, and a picture of a window as the X server shows it.
#pragma once

#include "app/ReaderDriver.h"
#include "support/PortState.h"

#include <QApplication>
#include <QFont>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QWidget>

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
inline bool Save(QWidget &window, const QString &path) {
    window.show();
    window.raise();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    QPixmap shot = window.screen()->grabWindow(window.winId());
    if (shot.isNull() || shot.size() != window.size()) shot = window.grab();
    return shot.save(path);
}

} // namespace testing_support
