#include "app/CTolvaneApp.h"
#include "app/ReaderDriver.h"
#include "app/Settings.h"
#include "platform/InstanceLock.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "support/RecordingHost.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <optional>

using platform::HKEY_LOCAL_MACHINE;
using platform::RegKey;
using platform::RegValue;

namespace {

const QString kKey = QStringLiteral("Software\\Brennac\\IORFCard");
using Stored = std::map<QString, RegValue>;

QString FakeDriverDir(const char *variant) {
    return QStringLiteral(FAKE_DRIVER_ROOT "/%1").arg(QString::fromLatin1(variant));
}

QByteArray FileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class TolvaneAppLifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_config.isValid());
        m_hadEnv = qEnvironmentVariableIsSet("TOLVANE_CONFIG_DIR");
        m_oldEnv = qgetenv("TOLVANE_CONFIG_DIR");
        qputenv("TOLVANE_CONFIG_DIR", m_config.path().toLocal8Bit());
        platform::SetExecutableDirForTesting(FakeDriverDir("complete"));
        TheSettings() = Settings{};
    }
    void TearDown() override {
        TheDriver().Release();
        platform::SetExecutableDirForTesting(QString());
        m_hadEnv ? qputenv("TOLVANE_CONFIG_DIR", m_oldEnv) : qunsetenv("TOLVANE_CONFIG_DIR");
    }

    void store(const Stored &values) {
        auto key = RegKey::create(HKEY_LOCAL_MACHINE, kKey);
        ASSERT_TRUE(key);
        for (const auto &[name, value] : values) key->setValue(name, value);
    }
    Stored stored() const {
        Stored out;
        auto key = RegKey::open(HKEY_LOCAL_MACHINE, kKey);
        if (!key) return out;
        for (const char *name : {"CurCard", "ComPort", "BaudRate", "CurBitmap"})
            if (auto v = key->queryValue(QString::fromLatin1(name))) out[QString::fromLatin1(name)] = *v;
        return out;
    }
    static Stored Dwords(uint32_t card, uint32_t port, uint32_t baud, uint32_t bitmap) {
        return {{QStringLiteral("CurCard"), RegValue::Dword(card)},
                {QStringLiteral("ComPort"), RegValue::Dword(port)},
                {QStringLiteral("BaudRate"), RegValue::Dword(baud)},
                {QStringLiteral("CurBitmap"), RegValue::Dword(bitmap)}};
    }

    // Window steps that record their order and what start-up had done by then.
    CTolvaneApp::UiSteps recordingSteps(bool windowCreated = true) {
        return {[this, windowCreated] {
                    m_steps.push_back("createMainWindow");
                    m_settingsAtWindow = TheSettings();
                    m_driverAtWindow = TheDriver().IsLoaded();
                    return windowCreated;
                },
                [this] { m_steps.push_back("showMaximized"); },
                [this] { m_steps.push_back("showPanelAndConnect"); }};
    }

    QTemporaryDir m_config;
    bool m_hadEnv = false;
    QByteArray m_oldEnv;
    testing_support::RecordingHost m_host;
    std::vector<std::string> m_steps;
    Settings m_settingsAtWindow;
    bool m_driverAtWindow = false;
};

} // namespace

TEST_F(TolvaneAppLifecycle, FirstRunStartsOnDefaultsAndCreatesTheKeyAtExit) {
    CTolvaneApp app;
    ASSERT_TRUE(app.InitInstance(recordingSteps()));

    EXPECT_EQ(m_steps, (std::vector<std::string>{"createMainWindow", "showMaximized", "showPanelAndConnect"}));
    EXPECT_TRUE(m_driverAtWindow);
    EXPECT_EQ(m_settingsAtWindow.CurCard, 1u);
    EXPECT_EQ(m_settingsAtWindow.ComPort, 0u);
    EXPECT_EQ(m_settingsAtWindow.BaudRate, 1u);
    EXPECT_EQ(m_settingsAtWindow.CurBitmap, 0u);
    EXPECT_TRUE(m_host.boxes.empty());
    EXPECT_TRUE(platform::InstanceLock(kAppTitle).heldByAnother());
    EXPECT_TRUE(stored().empty()); // nothing is written before exit

    TheSettings().CurBitmap = 3; // the background dialog changed it during the run
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_FALSE(TheDriver().IsLoaded());
    EXPECT_EQ(stored(), Dwords(1, 0, 1, 3));
}

TEST_F(TolvaneAppLifecycle, ReadsStoredSettingsIgnoringAStringBaudRateAndKeepsAnUnknownCard) {
    store({{QStringLiteral("curcard"), RegValue::Dword(77)},
           {QStringLiteral("ComPort"), RegValue::Dword(3)},
           {QStringLiteral("BaudRate"), RegValue::String(QStringLiteral("4"))},
           {QStringLiteral("CurBitmap"), RegValue::Dword(12)}});
    CTolvaneApp app;
    ASSERT_TRUE(app.InitInstance(recordingSteps()));
    EXPECT_EQ(m_settingsAtWindow.CurCard, 77u);
    EXPECT_EQ(m_settingsAtWindow.ComPort, 3u);
    EXPECT_EQ(m_settingsAtWindow.BaudRate, 1u);
    EXPECT_EQ(m_settingsAtWindow.CurBitmap, 12u);

    app.ExitInstance();
    EXPECT_EQ(stored(), Dwords(77, 3, 1, 12));
}

TEST_F(TolvaneAppLifecycle, ADriverThatCannotBeBoundEndsStartUpWithTheBoxAndTheSettingsAsRead) {
    QTemporaryDir noDriver;
    for (const QString &exeDir : {noDriver.path(), FakeDriverDir("lacks19"), FakeDriverDir("no_table")}) {
        SCOPED_TRACE(exeDir.toStdString());
        QFile::remove(platform::RegistryFilePath(HKEY_LOCAL_MACHINE));
        store({{QStringLiteral("CurCard"), RegValue::Dword(5)}, {QStringLiteral("ComPort"), RegValue::Dword(2)}});
        platform::SetExecutableDirForTesting(exeDir);
        m_host.clear();
        m_steps.clear();

        CTolvaneApp app;
        EXPECT_FALSE(app.InitInstance(recordingSteps()));
        ASSERT_EQ(m_host.boxes.size(), 1u);
        EXPECT_EQ(m_host.boxes[0].text, QStringLiteral("Load Vorlix.dll failed !"));
        EXPECT_EQ(m_host.boxes[0].caption, QStringLiteral("Tolvane"));
        EXPECT_EQ(m_host.boxes[0].style, unsigned(platform::MB_OK));
        EXPECT_TRUE(m_steps.empty());

        EXPECT_EQ(app.ExitInstance(), 1);
        EXPECT_FALSE(TheDriver().IsLoaded());
        EXPECT_EQ(stored(), Dwords(5, 2, 1, 0));
    }
}

TEST_F(TolvaneAppLifecycle, AFailedWindowCreationEndsStartUpButStillWritesTheSettings) {
    CTolvaneApp app;
    EXPECT_FALSE(app.InitInstance(recordingSteps(false)));
    EXPECT_EQ(m_steps, std::vector<std::string>{"createMainWindow"});
    EXPECT_EQ(app.ExitInstance(), 1);
    EXPECT_EQ(stored(), Dwords(1, 0, 1, 0));
}

TEST_F(TolvaneAppLifecycle, ASecondInstanceEndsSilentlyTouchingNothing) {
    store({{QStringLiteral("CurCard"), RegValue::Dword(9)}});
    const QByteArray before = FileBytes(platform::RegistryFilePath(HKEY_LOCAL_MACHINE));
    platform::InstanceLock firstInstance(kAppTitle);
    ASSERT_EQ(firstInstance.state(), platform::InstanceLock::State::Held);
    TheSettings().ComPort = 6; // in memory only; a second instance must not read over it

    CTolvaneApp app;
    EXPECT_FALSE(app.InitInstance(recordingSteps()));
    EXPECT_EQ(app.ExitInstance(), 0);

    EXPECT_TRUE(m_host.boxes.empty());
    EXPECT_TRUE(m_steps.empty());
    EXPECT_FALSE(TheDriver().IsLoaded());
    EXPECT_EQ(TheSettings().ComPort, 6u);
    EXPECT_EQ(FileBytes(platform::RegistryFilePath(HKEY_LOCAL_MACHINE)), before);
}

TEST_F(TolvaneAppLifecycle, TheLanguageIsAStoredSettingChineseByDefault) {
    struct Case {
        std::optional<RegValue> stored;
        uint32_t read;    // the language the run starts in
        uint32_t written; // what the exit writes back
    };
    const Case cases[] = {
        {std::nullopt, 0, 0},
        {RegValue::Dword(1), 1, 1},
        {RegValue::Dword(0), 0, 0},
        {RegValue::Dword(7), 0, 0},                    // a language no table carries
        {RegValue::String(QStringLiteral("1")), 0, 0}, // not a DWORD
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.read);
        QFile::remove(platform::RegistryFilePath(HKEY_LOCAL_MACHINE));
        if (c.stored) store({{QStringLiteral("Language"), *c.stored}});
        TheSettings() = Settings{};
        TheSettings().Language = 1; // what a former run left in memory does not count
        CTolvaneApp app;
        ASSERT_TRUE(app.InitInstance(recordingSteps()));
        EXPECT_EQ(m_settingsAtWindow.Language, c.read);
        app.ExitInstance();
        auto key = RegKey::open(HKEY_LOCAL_MACHINE, kKey);
        ASSERT_TRUE(key);
        const std::optional<RegValue> written = key->queryValue(QStringLiteral("Language"));
        ASSERT_TRUE(written);
        EXPECT_EQ(*written, RegValue::Dword(c.written));
    }
}

TEST_F(TolvaneAppLifecycle, AChangeOfLanguageDuringTheRunIsWrittenAtExit) {
    {
        CTolvaneApp app;
        ASSERT_TRUE(app.InitInstance(recordingSteps()));
        TheSettings().Language = 1; // the interface was switched to English
        app.ExitInstance();
    }
    TheSettings() = Settings{};
    CTolvaneApp next;
    ASSERT_TRUE(next.InitInstance(recordingSteps()));
    EXPECT_EQ(TheSettings().Language, 1u);
    next.ExitInstance();
}

// The PC/SC reader chosen during a run is there at the next start, its
// name as it was (spaces, quotes, any script); choosing the serial port
// again empties it, and that survives too. A number in its place is no name.
TEST_F(TolvaneAppLifecycle, TheChosenPcscReaderSurvivesARestart) {
    const QString name = QStringLiteral("ACME \"Contactless\" 读卡器 [PICC] 00 00");
    {
        CTolvaneApp app;
        ASSERT_TRUE(app.InitInstance(recordingSteps()));
        EXPECT_EQ(TheSettings().PcscReader, QString());
        TheSettings().PcscReader = name;
        app.ExitInstance();
    }
    TheSettings() = Settings{};
    {
        CTolvaneApp app;
        ASSERT_TRUE(app.InitInstance(recordingSteps()));
        EXPECT_EQ(TheSettings().PcscReader, name);
        TheSettings().PcscReader.clear(); // the serial port chosen again
        app.ExitInstance();
    }
    TheSettings() = Settings{};
    TheSettings().PcscReader = name; // what memory held does not count
    {
        CTolvaneApp app;
        ASSERT_TRUE(app.InitInstance(recordingSteps()));
        EXPECT_EQ(TheSettings().PcscReader, QString());
        app.ExitInstance();
    }
    store({{QStringLiteral("PcscReader"), RegValue::Dword(3)}});
    TheSettings() = Settings{};
    CTolvaneApp app;
    ASSERT_TRUE(app.InitInstance(recordingSteps()));
    EXPECT_EQ(TheSettings().PcscReader, QString());
    app.ExitInstance();
}
