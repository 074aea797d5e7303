// A panel test on the real driver library with a temporary bench: the
// library bound from TOLVANE_BIN_DIR, VORLIX_BENCH naming a fresh bench file
// (created with the demo set at the first port opening), vorlix-bench to
// move cards, and a recording host and sink.
#pragma once

#include "app/ReaderDriver.h"
#include "support/PortState.h"
#include "support/RecordingHost.h"
#include "support/RecordingSink.h"
#include "ui/shell/ShellContext.h"

#include <QComboBox>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testing_support {

class BenchPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        binDir = qEnvironmentVariable("TOLVANE_BIN_DIR");
        ASSERT_FALSE(binDir.isEmpty()) << "TOLVANE_BIN_DIR names the folder of libVorlix.so";
        qputenv("VORLIX_BENCH", dir.filePath("bench.json").toLocal8Bit());
        ASSERT_TRUE(TheDriver().Bind(binDir + "/libVorlix.so"));
        testing_support::TestContext().SetLanguage(0);
    }
    void TearDown() override {
        ClosePort();
        TheDriver().Release();
        qunsetenv("VORLIX_BENCH");
    }

    // Runs vorlix-bench on the test's bench; the reader sees the change at the next port opening.
    void Bench(const QStringList &args) {
        QProcess tool;
        tool.start(binDir + "/vorlix-bench", args);
        ASSERT_TRUE(tool.waitForFinished(10000)) << args.join(' ').toStdString();
        ASSERT_EQ(tool.exitCode(), 0) << args.join(' ').toStdString() << ": "
                                      << tool.readAllStandardError().toStdString();
    }
    void OpenPort() {
        ASSERT_EQ(TheDriver().rf_init_com(0, 14400), 0);
        testing_support::SetPortOpen(true);
    }
    void ClosePort() {
        if (TheDriver().rf_close_com) TheDriver().rf_close_com();
        testing_support::SetPortOpen(false);
    }
    // Only this card in the field.
    void PutInField(const QString &card) {
        Bench({"place", card, "field"});
        Bench({"remove", "demo-1k"});
    }

    template <class Panel>
    void Choose(Panel &dlg, int listId, int value) {
        const int index = dlg.Combo(listId)->findData(value);
        ASSERT_GE(index, 0);
        dlg.SelectAndNotify(listId, index);
    }

    QTemporaryDir dir;
    QString binDir;
    RecordingHost host;
    RecordingSink sink;
};

} // namespace testing_support
