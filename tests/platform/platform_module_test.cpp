#include "platform/Module.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <dlfcn.h>

using platform::Module;

namespace {

using Fn = int (*)();

int Call(void *entry) { return reinterpret_cast<Fn>(entry)(); }

class CurrentDirGuard {
public:
    explicit CurrentDirGuard(const QString &dir) : m_old(QDir::currentPath()) { QDir::setCurrent(dir); }
    ~CurrentDirGuard() { QDir::setCurrent(m_old); }

private:
    QString m_old;
};

} // namespace

TEST(Module, RefusesAnythingButAFullPathEvenWhenTheCurrentFolderHoldsTheLibrary) {
    const QFileInfo lib(QStringLiteral(FIXTURE_WITH_TABLE));
    CurrentDirGuard cwd(lib.absolutePath());
    for (const QString &name : {lib.fileName(), QStringLiteral("./") + lib.fileName()}) {
        QString error;
        EXPECT_EQ(Module::open(name, &error), nullptr) << name.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(Module, MissingLibraryGivesNullAndTheLoadersReason) {
    QString error;
    EXPECT_EQ(Module::open(QStringLiteral("/nonexistent/libVorlix.so"), &error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("libVorlix.so"))) << error.toStdString();
}

TEST(Module, LooksEntriesUpByOrdinalThroughTheExportedTable) {
    auto module = Module::open(QStringLiteral(FIXTURE_WITH_TABLE));
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(Call(module->entryByOrdinal(1)), 101);
    EXPECT_EQ(Call(module->entryByOrdinal(2)), 102);
    for (unsigned absent : {0u, 3u, 5u, 65535u}) EXPECT_EQ(module->entryByOrdinal(absent), nullptr) << absent;
}

TEST(Module, LooksEntriesUpByName) {
    auto module = Module::open(QStringLiteral(FIXTURE_WITH_TABLE));
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(Call(module->entryByName("fixture_two")), 102);
    EXPECT_EQ(module->entryByName("fixture_three"), nullptr);
}

TEST(Module, SeesOnlyItsOwnExportsNotThoseOfItsDependencies) {
    auto module = Module::open(QStringLiteral(FIXTURE_WITHOUT_TABLE));
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(Call(module->entryByName("fixture_proxy")), 101);
    EXPECT_EQ(module->entryByName("fixture_one"), nullptr);
    EXPECT_EQ(module->entryByOrdinal(1), nullptr);
}

TEST(Module, ClosesTheLibraryWhenDestroyed) {
    const QByteArray path = QByteArrayLiteral(FIXTURE_WITH_TABLE);
    Module::open(QString::fromLocal8Bit(path)).reset();
    EXPECT_EQ(dlopen(path.constData(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}
