#include "platform/InstanceLock.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::InstanceLock;

namespace {

class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_hadEnv = qEnvironmentVariableIsSet("TOLVANE_CONFIG_DIR");
        m_oldEnv = qgetenv("TOLVANE_CONFIG_DIR");
        qputenv("TOLVANE_CONFIG_DIR", m_dir.path().toLocal8Bit());
    }
    void TearDown() override {
        m_hadEnv ? qputenv("TOLVANE_CONFIG_DIR", m_oldEnv) : qunsetenv("TOLVANE_CONFIG_DIR");
    }

    // Starts the probe, which takes the lock in a process of its own and
    // says what it found.
    QString startProbe(QProcess &probe) {
        probe.start(QStringLiteral(INSTANCE_LOCK_PROBE), {QStringLiteral("Tolvane")});
        if (!probe.waitForStarted() || !probe.waitForReadyRead()) return QStringLiteral("no answer");
        return QString::fromLatin1(probe.readLine()).trimmed();
    }

    QTemporaryDir m_dir;
    bool m_hadEnv = false;
    QByteArray m_oldEnv;
};

} // namespace

TEST_F(InstanceLockTest, ASecondLockInTheSameProcessFailsUntilTheFirstIsGone) {
    auto first = std::make_unique<InstanceLock>(QStringLiteral("Tolvane"));
    EXPECT_EQ(first->state(), InstanceLock::State::Held);
    EXPECT_TRUE(InstanceLock(QStringLiteral("Tolvane")).heldByAnother());
    EXPECT_EQ(InstanceLock(QStringLiteral("Other")).state(), InstanceLock::State::Held);
    first.reset();
    EXPECT_EQ(InstanceLock(QStringLiteral("Tolvane")).state(), InstanceLock::State::Held);
}

TEST_F(InstanceLockTest, AnotherProcessSeesTheLockHeld) {
    InstanceLock mine(QStringLiteral("Tolvane"));
    ASSERT_EQ(mine.state(), InstanceLock::State::Held);
    QProcess probe;
    EXPECT_EQ(startProbe(probe), QStringLiteral("busy"));
    probe.closeWriteChannel();
    EXPECT_TRUE(probe.waitForFinished());
}

TEST_F(InstanceLockTest, TheLockDiesWithTheProcessThatHeldIt) {
    QProcess probe;
    ASSERT_EQ(startProbe(probe), QStringLiteral("held"));
    EXPECT_TRUE(InstanceLock(QStringLiteral("Tolvane")).heldByAnother());
    probe.kill();
    ASSERT_TRUE(probe.waitForFinished());
    EXPECT_EQ(InstanceLock(QStringLiteral("Tolvane")).state(), InstanceLock::State::Held);
}
