// The key the form opens with comes from the user's settings, with the
// transport key of a new card when there is none.
#include "m1sample/InitialKey.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(M1InitialKey, ComesFromTheSettingElseTheTransportKey) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));

    EXPECT_EQ(m1sample::initialKeyText(), QStringLiteral("FFFFFFFFFFFF"));

    ASSERT_TRUE(QDir(config.path()).mkpath(QStringLiteral("Tolvane")));
    QFile ini(config.filePath(QStringLiteral("Tolvane/m1sample.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Form1]\nInitialKey=A0A1A2A3A4A5\n");
    ini.close();
    EXPECT_EQ(m1sample::initialKeyText(), QStringLiteral("A0A1A2A3A4A5"));
}

} // namespace
