#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {
namespace {
QString g_exeDirOverride;

QString EnvDir(const char *name) {
    QString v = qEnvironmentVariable(name);
    return QDir::isAbsolutePath(v) ? v : QString();
}
} // namespace

QString ExecutableDir() {
    if (!g_exeDirOverride.isEmpty()) return g_exeDirOverride;
    QString dir = QCoreApplication::applicationDirPath();
    if (dir.isEmpty()) dir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section('/', 0, -2);
    return dir;
}

void SetExecutableDirForTesting(const QString &dir) { g_exeDirOverride = dir; }

QString ConfigDir() {
    QString own = EnvDir("TOLVANE_CONFIG_DIR");
    if (!own.isEmpty()) return own;
    QString base = EnvDir("XDG_CONFIG_HOME");
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Tolvane");
}

QString RuntimeDir() {
    QString own = EnvDir("TOLVANE_CONFIG_DIR");
    if (!own.isEmpty()) return own;
    QString runtime = EnvDir("XDG_RUNTIME_DIR");
    return runtime.isEmpty() ? ConfigDir() : runtime;
}

QString DataDir() {
    QString base = EnvDir("XDG_DATA_HOME");
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/Tolvane");
}

QString WritableFilePath(const QString &fileName) {
    const QString exeDir = ExecutableDir();
    if (QFileInfo(exeDir).isWritable()) return exeDir + '/' + fileName;
    const QString data = DataDir();
    QDir().mkpath(data);
    return data + '/' + fileName;
}

} // namespace platform
