#include "platform/Ini.h"

#include "support/FifoInPlace.h"
#include "support/WarningCapture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::GetPrivateProfileString;

namespace {

class Ini : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\xEF\xBB\xBF[Other]\r\n"
                "SoftwareName=wrong section\r\n"
                "  [ appinfo ]  \r\n"
                "; SoftwareName=a comment\r\n"
                "  SoftwareName  =  读卡器测试软件  \r\n"
                "Quoted=\"  spaced  \"\r\n"
                "Single='x'\r\n"
                "Unbalanced=\"x\r\n"
                "Empty=\r\n"
                "Equals=a=b\r\n"
                "SoftwareName=second, ignored\r\n"
                "Long=" + QByteArray(300, 'L') + "\r\n"
                "Wide=" + QString(130, QChar(0x4E2D)).toUtf8() + QString(140, QChar(0x6587)).toUtf8() + "\n");
    }
    QString path() const { return m_dir.filePath(QStringLiteral("AppConfig.ini")); }
    QString read(const char *section, const char *key, const QString &def = QStringLiteral("DEF")) const {
        return GetPrivateProfileString(QString::fromUtf8(section), QString::fromUtf8(key), def, path());
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(Ini, ReadsTheFirstMatchingKeyOfTheSection) {
    struct Case {
        const char *section, *key;
        QString expected;
    } cases[] = {
        {"AppInfo", "SoftwareName", QStringLiteral("读卡器测试软件")},
        {"APPINFO", "softwarename", QStringLiteral("读卡器测试软件")},
        {"Other", "SoftwareName", QStringLiteral("wrong section")},
        {"AppInfo", "Quoted", QStringLiteral("  spaced  ")},
        {"AppInfo", "Single", QStringLiteral("x")},
        {"AppInfo", "Unbalanced", QStringLiteral("\"x")},
        {"AppInfo", "Empty", QString()},
        {"AppInfo", "Equals", QStringLiteral("a=b")},
        {"AppInfo", "Missing", QStringLiteral("DEF")},
        {"Missing", "SoftwareName", QStringLiteral("DEF")},
        {"AppInfo", "", QStringLiteral("DEF")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(read(c.section, c.key), c.expected) << c.section << "/" << c.key;
}

TEST_F(Ini, CutsValuesTo259Characters) {
    EXPECT_EQ(read("AppInfo", "Long"), QString(259, 'L'));
    EXPECT_EQ(read("AppInfo", "Wide"), QString(130, QChar(0x4E2D)) + QString(129, QChar(0x6587)));
    EXPECT_EQ(read("AppInfo", "Missing", QString(300, 'D')).size(), 259);
}

TEST_F(Ini, AMissingFileGivesTheDefault) {
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("AppInfo"), QStringLiteral("SoftwareName"),
                                      QString(), m_dir.filePath(QStringLiteral("none.ini"))),
              QString());
}

TEST(IniFile, AFifoInPlaceOfTheFileGivesTheDefaultWithoutBlocking) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("AppConfig.ini"));
    FifoInPlace fifo(path);
    WarningCapture warnings;
    QString value;
    EXPECT_TRUE(fifo.returnsWithoutAWriter([&] {
        value = GetPrivateProfileString(QStringLiteral("AppInfo"), QStringLiteral("SoftwareName"),
                                        QStringLiteral("DEF"), path);
    }));
    EXPECT_EQ(value, QStringLiteral("DEF"));
    ASSERT_EQ(warnings.messages().size(), 1);
    EXPECT_TRUE(warnings.messages().front().contains(path));
}
