// The built Tolvane, run in a copy of its folder without libVorlix.so: it
// shows "Load Vorlix.dll failed !", exits, and writes the settings back as
// it read them.
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        const QString built = qEnvironmentVariable("TOLVANE_BIN_DIR");
        QDir().mkpath(BinDir());
        for (const char *name : {"Tolvane", "SL_Paper.rcc", "AppConfig.ini"})
            ASSERT_TRUE(QFile::copy(built + '/' + name, BinDir() + '/' + name)) << name;
        ASSERT_FALSE(QFile::exists(BinDir() + "/libVorlix.so"));
        m_oldConfig = qgetenv("TOLVANE_CONFIG_DIR");
        qputenv("TOLVANE_CONFIG_DIR", ConfigDir().toUtf8()); // where this process looks, too
    }
    void TearDown() override { qputenv("TOLVANE_CONFIG_DIR", m_oldConfig); }

    QString BinDir() const { return m_root.filePath("bin"); }
    QString ConfigDir() const { return m_root.filePath("config"); }

    // Runs the copy; its standard error.
    QString RunTolvane() {
        QProcess tolvane;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TOLVANE_AUTO_ANSWER", "1");
        env.insert("TOLVANE_CONFIG_DIR", ConfigDir());
        tolvane.setProcessEnvironment(env);
        tolvane.setWorkingDirectory(m_root.path());
        tolvane.start(BinDir() + "/Tolvane", {});
        EXPECT_TRUE(tolvane.waitForFinished(60000));
        EXPECT_EQ(tolvane.exitStatus(), QProcess::NormalExit);
        return QString::fromUtf8(tolvane.readAllStandardError());
    }

    static std::optional<platform::RegValue> Stored(const QString &name) {
        auto key = platform::RegKey::open(platform::HKEY_LOCAL_MACHINE, "SOFTWARE\\Brennac\\IORFCard");
        if (!key) return std::nullopt;
        return key->queryValue(name);
    }

    QTemporaryDir m_root;
    QByteArray m_oldConfig;
};

const QString kDriverBox = QStringLiteral("message box: Tolvane: Load Vorlix.dll failed !");

} // namespace

TEST_F(EndToEndTest, FirstRunWithoutDriverShowsTheBoxAndWritesTheDefaults) {
    const QString err = RunTolvane();
    EXPECT_TRUE(err.contains(kDriverBox)) << err.toStdString();
    EXPECT_EQ(Stored("CurCard"), platform::RegValue::Dword(1));
    EXPECT_EQ(Stored("ComPort"), platform::RegValue::Dword(0));
    EXPECT_EQ(Stored("BaudRate"), platform::RegValue::Dword(1));
    EXPECT_EQ(Stored("CurBitmap"), platform::RegValue::Dword(0));
}

TEST_F(EndToEndTest, SettingsAreWrittenBackAsTheyWereRead) {
    auto key = platform::RegKey::create(platform::HKEY_LOCAL_MACHINE, "Software\\Brennac\\IORFCard");
    ASSERT_TRUE(key);
    key->setValue("CurCard", platform::RegValue::Dword(13));
    key->setValue("ComPort", platform::RegValue::Dword(4));
    key->setValue("BaudRate", platform::RegValue::String("6")); // not a DWORD: the default is used
    key->setValue("CurBitmap", platform::RegValue::Dword(7));

    const QString err = RunTolvane();
    EXPECT_TRUE(err.contains(kDriverBox)) << err.toStdString();
    EXPECT_EQ(Stored("CurCard"), platform::RegValue::Dword(13));
    EXPECT_EQ(Stored("ComPort"), platform::RegValue::Dword(4));
    EXPECT_EQ(Stored("BaudRate"), platform::RegValue::Dword(1));
    EXPECT_EQ(Stored("CurBitmap"), platform::RegValue::Dword(7));
}
