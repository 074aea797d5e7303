#include "ui/main/AutoAnswerHost.h"

#include <cstdio>

AutoAnswerHost::AutoAnswerHost() {
    if (qEnvironmentVariable("TOLVANE_AUTO_ANSWER") != QLatin1String("1")) return;
    platform::setHost(this);
    m_installed = true;
}

AutoAnswerHost::~AutoAnswerHost() {
    if (m_installed) platform::setHost(nullptr);
}

int AutoAnswerHost::messageBox(QWidget *, const QString &text, const QString &caption, unsigned style) {
    std::fprintf(stderr, "message box: %s: %s\n", qUtf8Printable(caption), qUtf8Printable(text));
    std::fflush(stderr);
    return (style & 0x0F) == platform::MB_YESNO ? platform::IDYES : platform::IDOK;
}
