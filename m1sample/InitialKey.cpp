#include "m1sample/InitialKey.h"

#include <QSettings>

namespace m1sample {

QString initialKeyText() {
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope,
                             QStringLiteral("Tolvane"), QStringLiteral("m1sample"));
    return settings.value(QStringLiteral("Form1/InitialKey"), QStringLiteral("FFFFFFFFFFFF"))
        .toString();
}

} // namespace m1sample
