// The application information file and the about box.
#include "platform/Paths.h"
#include "support/TestContext.h"
#include "ui/shell/T100_AboutIds.h"
#include "ui/shell/AppInfo.h"
#include "ui/shell/CAboutDlg.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ids::about;

namespace {
class AppInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        platform::SetExecutableDirForTesting(m_dir.path());
    }
    void TearDown() override { platform::SetExecutableDirForTesting(QString()); }

    void WriteInfo(const QByteArray &text) {
        QFile f(m_dir.filePath("AppConfig.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    QTemporaryDir m_dir;
};

const QByteArray kFullInfo = "[AppInfo]\n"
                             "Company=Tolvane Team\n"
                             "Version=1.0\n"
                             "SoftwareName=Tolvane\n"
                             "AboutTitle=关于 Tolvane\n"
                             "AboutVersion=Tolvane 1.0 版\n"
                             "AboutLTD=Tolvane Team\n"
                             "HTTP=https://tolvane.example.org\n"
                             "COPYRIGHT=Copyright (C) 2026 Tolvane Team\n";

QString LabelText(const CAboutDlg &dlg, int id) {
    auto *label = dlg.Item<QLabel>(id);
    return label ? label->text() : QStringLiteral("<missing>");
}
} // namespace

TEST_F(AppInfoTest, EachNumberReadsItsKey) {
    WriteInfo(kFullInfo);
    const char *expected[] = {"Tolvane Team", "1.0", "Tolvane", "关于 Tolvane", "Tolvane 1.0 版",
                              "Tolvane Team", "https://tolvane.example.org", "Copyright (C) 2026 Tolvane Team"};
    for (int n = 0; n < 8; ++n) EXPECT_EQ(GetAppInfo(n), QString::fromUtf8(expected[n])) << n;
    EXPECT_EQ(GetAppInfo(-1), "");
    EXPECT_EQ(GetAppInfo(8), "");
}

TEST_F(AppInfoTest, MissingFileSectionOrKeyGivesEmptyText) {
    EXPECT_EQ(GetAppInfo(2), ""); // no file
    WriteInfo("[Other]\nSoftwareName=Elsewhere\n");
    EXPECT_EQ(GetAppInfo(2), ""); // no section
    WriteInfo("[AppInfo]\nCompany=Tolvane Team\n");
    EXPECT_EQ(GetAppInfo(2), ""); // no key
}

TEST_F(AppInfoTest, LongValueIsCutAt259Characters) {
    const QByteArray longName(300, 'n');
    WriteInfo("[AppInfo]\nSoftwareName=" + longName + "\n");
    EXPECT_EQ(GetAppInfo(2), QString(259, 'n'));
}

TEST_F(AppInfoTest, AboutBoxShowsTheInformationFile) {
    WriteInfo(kFullInfo);
    CAboutDlg about(testing_support::TestContext());
    EXPECT_EQ(about.windowTitle(), "关于 Tolvane");
    EXPECT_EQ(LabelText(about, kVersion), "Tolvane 1.0 版");
    EXPECT_EQ(LabelText(about, kCompany), "Tolvane Team");
    EXPECT_EQ(LabelText(about, kWebsite), "https://tolvane.example.org");
    EXPECT_EQ(LabelText(about, kCopyright), "Copyright (C) 2026 Tolvane Team");
    auto *ok = about.Item<QPushButton>(kOk);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "确定");
    about.show();
    ok->click();
    EXPECT_EQ(about.result(), QDialog::Accepted);
    EXPECT_FALSE(about.isVisible());
}

// The template's own texts never show: without the file every line is empty.
TEST_F(AppInfoTest, AboutBoxWithOnlySoftwareNameIsEmpty) {
    WriteInfo("[AppInfo]\nSoftwareName=Tolvane\n");
    CAboutDlg about(testing_support::TestContext());
    EXPECT_EQ(about.windowTitle(), "");
    for (int id : {kVersion, kCompany, kWebsite, kCopyright}) EXPECT_EQ(LabelText(about, id), "") << id;
}

TEST_F(AppInfoTest, ShippedInformationFileHasEveryKey) {
    QFile shipped(qEnvironmentVariable("TOLVANE_BIN_DIR") + "/AppConfig.ini");
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    WriteInfo(shipped.readAll());
    for (int n = 0; n < 8; ++n) EXPECT_FALSE(GetAppInfo(n).isEmpty()) << n;
    EXPECT_EQ(GetAppInfo(0), "Tolvane Team");
    EXPECT_EQ(GetAppInfo(2), "Tolvane");
}
