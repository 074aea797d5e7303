// The built program finds its driver library beside itself: that copy is
// the one loaded even when LD_LIBRARY_PATH names another, and without the
// library the program does not start.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString binDir() { return qEnvironmentVariable("TOLVANE_BIN_DIR"); }

// Copies the program, and the library when asked, into a folder of its own.
bool install(const QString &folder, bool withLibrary) {
    const QDir bin(binDir());
    if (!QFile::copy(bin.filePath("m1sample"), folder + "/m1sample")) return false;
    return !withLibrary || QFile::copy(bin.filePath("libVorlix.so"), folder + "/libVorlix.so");
}

QProcess *start(const QString &folder, const QProcessEnvironment &env) {
    auto *process = new QProcess;
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(folder + "/m1sample", {});
    process->waitForFinished(30000);
    return process;
}

class M1Program : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(binDir().isEmpty()) << "TOLVANE_BIN_DIR names the build's bin folder";
        ASSERT_TRUE(QFile::exists(QDir(binDir()).filePath("m1sample")));
        ASSERT_TRUE(m_beside.isValid() && m_elsewhere.isValid());
    }
    QTemporaryDir m_beside;
    QTemporaryDir m_elsewhere;
};

TEST_F(M1Program, LoadsTheLibraryBesideItselfBeforeAnyOnTheLibraryPath) {
    ASSERT_TRUE(install(m_beside.path(), true));
    ASSERT_TRUE(QFile::copy(QDir(binDir()).filePath("libVorlix.so"),
                            m_elsewhere.filePath("libVorlix.so")));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_LIBRARY_PATH", m_elsewhere.path());
    env.insert("LD_TRACE_LOADED_OBJECTS", "1"); // the loader lists what it would load, then stops
    std::unique_ptr<QProcess> traced(start(m_beside.path(), env));
    const QString listing = QString::fromLocal8Bit(traced->readAll());
    EXPECT_TRUE(listing.contains("libVorlix.so => " + m_beside.path() + "/libVorlix.so"))
        << qPrintable(listing);
}

TEST_F(M1Program, DoesNotStartWithoutTheLibrary) {
    ASSERT_TRUE(install(m_beside.path(), false));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("LD_LIBRARY_PATH");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QProcess> run(start(m_beside.path(), env));
    EXPECT_EQ(run->exitStatus(), QProcess::NormalExit);
    EXPECT_NE(run->exitCode(), 0);
    EXPECT_TRUE(run->readAll().contains("libVorlix.so")) << "the loader names what is missing";
}

} // namespace
