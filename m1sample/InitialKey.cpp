#include "m1sample/InitialKey.h"

#include <QSettings>

namespace m1sample {

QString initialKeyText() {
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope,
                             QStringLiteral("Tolvane"), QStringLiteral("m1sample"));
    return settings.value(QStringLiteral("Form1/InitialKey"), QStringLiteral("5A3C9E71B2D4"))
        .toString();
}

} // namespace m1sample
