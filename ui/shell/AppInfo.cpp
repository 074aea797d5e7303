#include "ui/shell/AppInfo.h"

#include "platform/Ini.h"
#include "platform/Paths.h"

#include <iterator>

namespace {
constexpr const char *kKeys[] = {"Company",      "Version",  "SoftwareName", "AboutTitle",
                                 "AboutVersion", "AboutLTD", "HTTP",         "COPYRIGHT"};
constexpr int kKeyCount = static_cast<int>(std::size(kKeys));
} // namespace

QString AppInfoPath() { return platform::ExecutableDir() + QStringLiteral("/AppConfig.ini"); }

QString GetAppInfo(int number) {
    if (number < 0 || number >= kKeyCount) return QString();
    return platform::GetPrivateProfileString(QStringLiteral("AppInfo"), QString::fromLatin1(kKeys[number]),
                                             QString(), AppInfoPath())
        .left(platform::kProfileStringMax);
}
