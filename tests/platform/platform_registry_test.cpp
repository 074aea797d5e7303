#include "platform/Registry.h"
#include "platform/RegularFile.h"

#include "support/FifoInPlace.h"
#include "support/WarningCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

// Restores an environment variable when the test ends.
class EnvGuard {
public:
    explicit EnvGuard(const char *name) : m_name(name), m_had(qEnvironmentVariableIsSet(name)),
                                          m_old(qgetenv(name)) {}
    ~EnvGuard() { m_had ? qputenv(m_name, m_old) : qunsetenv(m_name); }
    void set(const QString &v) { qputenv(m_name, v.toLocal8Bit()); }
    void unset() { qunsetenv(m_name); }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

QByteArray ReadAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

ino_t Inode(const QString &path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

void WriteAll(const QString &path, const QByteArray &data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_env.set(m_dir.path());
    }
    QString file() const { return RegistryFilePath(HKEY_LOCAL_MACHINE); }

    QTemporaryDir m_dir;
    EnvGuard m_env{"TOLVANE_CONFIG_DIR"};
};

const QString kKey = QStringLiteral("Software\\Brennac\\IORFCard");

} // namespace

TEST_F(Registry, KeyPathsAndValueNamesIgnoreCase) {
    auto written = RegKey::create(HKEY_LOCAL_MACHINE, kKey);
    ASSERT_TRUE(written);
    ASSERT_TRUE(written->setValue(QStringLiteral("CurCard"), RegValue::Dword(7)));

    auto read = RegKey::open(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Brennac\\iorfcard"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->queryValue(QStringLiteral("curcard")), RegValue::Dword(7));
    EXPECT_TRUE(RegKey::open(HKEY_LOCAL_MACHINE, QStringLiteral("software\\BRENNAC")));
    EXPECT_FALSE(RegKey::open(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Brennac\\IORF")));
}

TEST_F(Registry, OpeningAMissingKeyCreatesNothing) {
    EXPECT_FALSE(RegKey::open(HKEY_LOCAL_MACHINE, kKey));
    EXPECT_FALSE(QFile::exists(file()));
}

TEST_F(Registry, MalformedKeyPathsAreRefused) {
    for (const char *path : {"", "Software\\\\Brennac", "\\Software", "Software\\", "Soft\nware"})
        EXPECT_FALSE(RegKey::create(HKEY_LOCAL_MACHINE, QString::fromLatin1(path))) << path;
    EXPECT_FALSE(QFile::exists(file()));
}

TEST_F(Registry, TypesAreKeptApartAndValuesSurviveTheFile) {
    auto key = RegKey::create(HKEY_LOCAL_MACHINE, kKey);
    ASSERT_TRUE(key);
    const QString awkward = QStringLiteral("设置 \"quoted\" back\\slash\nsecond line\r=[x]");
    key->setValue(QStringLiteral("BaudRate"), RegValue::String(QStringLiteral("4")));
    key->setValue(QStringLiteral("Text"), RegValue::String(awkward));
    key->setValue(QStringLiteral("Big"), RegValue::Dword(0xFFFFFFFFu));
    key->setValue(QStringLiteral("Name \"with\" = sign"), RegValue::Dword(3));

    auto again = RegKey::open(HKEY_LOCAL_MACHINE, kKey);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->queryValue(QStringLiteral("BaudRate")), RegValue::String(QStringLiteral("4")));
    EXPECT_EQ(again->queryValue(QStringLiteral("Text")), RegValue::String(awkward));
    EXPECT_EQ(again->queryValue(QStringLiteral("Big")), RegValue::Dword(0xFFFFFFFFu));
    EXPECT_EQ(again->queryValue(QStringLiteral("Name \"with\" = sign")), RegValue::Dword(3));
    EXPECT_EQ(again->queryValue(QStringLiteral("Missing")), std::nullopt);

    again->setValue(QStringLiteral("BaudRate"), RegValue::Dword(2));
    EXPECT_EQ(key->queryValue(QStringLiteral("BaudRate")), RegValue::Dword(2));
}

TEST_F(Registry, WritesReplaceTheFileWholeNeverInPlace) {
    auto key = RegKey::create(HKEY_LOCAL_MACHINE, kKey);
    ASSERT_TRUE(key);
    key->setValue(QStringLiteral("CurCard"), RegValue::Dword(1));
    const QByteArray before = ReadAll(file());
    // A second name for the old file keeps the old contents only when the
    // new ones went to another file that was renamed over it.
    const QString oldName = m_dir.filePath(QStringLiteral("old"));
    ASSERT_EQ(::link(QFile::encodeName(file()).constData(), QFile::encodeName(oldName).constData()), 0);

    key->setValue(QStringLiteral("CurCard"), RegValue::Dword(2));

    EXPECT_EQ(ReadAll(oldName), before);
    EXPECT_NE(ReadAll(file()), before);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // no leftovers
}

TEST_F(Registry, WritingTheValueAlreadyStoredLeavesTheFileAlone) {
    auto key = RegKey::create(HKEY_LOCAL_MACHINE, kKey);
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->setValue(QStringLiteral("BaudRate"), RegValue::Dword(1)));
    const QString oldName = m_dir.filePath(QStringLiteral("old"));
    ASSERT_EQ(::link(QFile::encodeName(file()).constData(), QFile::encodeName(oldName).constData()), 0);

    EXPECT_TRUE(key->setValue(QStringLiteral("baudrate"), RegValue::Dword(1)));
    EXPECT_EQ(Inode(file()), Inode(oldName)) << "same value: no rewrite";

    // The same number stored as a string is a different value.
    EXPECT_TRUE(key->setValue(QStringLiteral("BaudRate"), RegValue::String(QStringLiteral("1"))));
    EXPECT_NE(Inode(file()), Inode(oldName));
    EXPECT_EQ(key->queryValue(QStringLiteral("BaudRate")), RegValue::String(QStringLiteral("1")));
}

TEST_F(Registry, ACorruptFileReadsAsEmptyAndIsKeptAsideBeforeTheFirstWrite) {
    const QByteArray corrupt[] = {
        QByteArrayLiteral("\xff\xfe\x00garbage"),
        QByteArrayLiteral("[Software\\Brennac\\IORFCard]\n\"Text\"=\"\xC3(\"\n"), // not UTF-8
        QByteArrayLiteral("\"CurCard\"=dword:00000001\n"),                     // value before any key
        QByteArrayLiteral("[Software\\Brennac\\IORFCard]\n\"CurCard\"=dword:xyz\n"),
        QByteArrayLiteral("[Software\\Brennac\\IORFCard]\n\"CurCard\"=dword:123456789\n"),
        // A dword is exactly eight hexadecimal digits: anything else is damage,
        // never read as some other number.
        QByteArrayLiteral("[Software\\Brennac\\IORFCard]\n\"CurCard\"=dword:000\n"),
        QByteArrayLiteral("[Software\\Brennac\\IORFCard]\n\"CurCard\"=dword:\n"),
        QByteArrayLiteral("[Software\\Brennac\\IORFCard]\n\"CurCard\"=dword:0x123456\n"),
        QByteArrayLiteral("[Software\\Brennac\\IORFCard]\n\"CurCard\"=dword: 1234567\n"),
        QByteArrayLiteral("[Software\\Brennac\\IORFCard]\n\"CurCard\"=dword:+1234567\n"),
        QByteArrayLiteral("[Software\\Brennac\\IORFCard]\n\"CurCard\"=dword:0000000g\n"),
        QByteArrayLiteral("[Software\\Brennac\\IORFCard]\n\"Text\"=\"unterminated\n"),
        QByteArrayLiteral("[Software\\Brennac\\IORFCard]\nCurCard=1\n"),
        QByteArrayLiteral("[]\n"),
        QByteArrayLiteral("[Soft\x7Fware]\n"),     // a control character in a key path
        QByteArrayLiteral("[Soft\xC2\x85ware]\n"), // U+0085, a control character too
        QByteArrayLiteral("[Software\xED\xA0\x80]\n"), // an encoded surrogate is not UTF-8
    };
    for (const QByteArray &bytes : corrupt) {
        SCOPED_TRACE(bytes.toStdString());
        QFile::remove(file() + QStringLiteral(".corrupt"));
        WriteAll(file(), bytes);

        EXPECT_FALSE(RegKey::open(HKEY_LOCAL_MACHINE, kKey));
        EXPECT_EQ(ReadAll(file()), bytes);

        auto key = RegKey::create(HKEY_LOCAL_MACHINE, kKey);
        ASSERT_TRUE(key);
        EXPECT_TRUE(key->setValue(QStringLiteral("CurCard"), RegValue::Dword(4)));
        EXPECT_EQ(ReadAll(file() + QStringLiteral(".corrupt")), bytes);
        EXPECT_EQ(key->queryValue(QStringLiteral("CurCard")), RegValue::Dword(4));
    }
}

TEST_F(Registry, AFifoInPlaceOfTheFileReadsAsMissingWithoutBlockingAndIsLeftAlone) {
    FifoInPlace fifo(file());
    WarningCapture warnings;
    std::optional<RegKey> opened, created;
    EXPECT_TRUE(fifo.returnsWithoutAWriter([&] { opened = RegKey::open(HKEY_LOCAL_MACHINE, kKey); }));
    EXPECT_FALSE(opened);
    EXPECT_TRUE(fifo.returnsWithoutAWriter([&] { created = RegKey::create(HKEY_LOCAL_MACHINE, kKey); }));
    EXPECT_FALSE(created) << "nothing is written in place of what is not a file";

    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file()).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_FALSE(warnings.messages().isEmpty());
    EXPECT_TRUE(warnings.messages().front().contains(file())) << qPrintable(warnings.messages().front());
    EXPECT_TRUE(warnings.messages().front().contains(QStringLiteral("not a regular file")));
}

TEST_F(Registry, AFolderInPlaceOfTheFileIsLeftAlone) {
    ASSERT_TRUE(QDir().mkpath(file()));
    EXPECT_FALSE(RegKey::open(HKEY_LOCAL_MACHINE, kKey));
    EXPECT_FALSE(RegKey::create(HKEY_LOCAL_MACHINE, kKey));
    EXPECT_TRUE(QFileInfo(file()).isDir());
    EXPECT_FALSE(QFileInfo::exists(file() + QStringLiteral(".corrupt")));
}

TEST_F(Registry, ASymlinkToARegularFileIsReadThrough) {
    const QString real = m_dir.filePath(QStringLiteral("real.ini"));
    WriteAll(real, "[Software\\Brennac\\IORFCard]\n\"CurCard\"=dword:00000003\n");
    ASSERT_TRUE(QFile::link(real, file()));
    auto key = RegKey::open(HKEY_LOCAL_MACHINE, kKey);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->queryValue(QStringLiteral("CurCard")), RegValue::Dword(3));
}

// A bounded read takes a file up to its limit and refuses a larger one with
// the size found, reading no more than one byte past the limit.
TEST_F(Registry, ABoundedReadTakesUpToItsLimitAndSaysHowLargeALargerFileIs) {
    const QString path = m_dir.filePath(QStringLiteral("bounded.bin"));
    WriteAll(path, QByteArray(16, 'x'));
    const platform::RegularFileRead fits = platform::ReadRegularFileUpTo(path, 16);
    EXPECT_EQ(fits.status, platform::RegularFileRead::Read);
    EXPECT_EQ(fits.data, QByteArray(16, 'x'));
    const platform::RegularFileRead over = platform::ReadRegularFileUpTo(path, 15);
    EXPECT_EQ(over.status, platform::RegularFileRead::TooLarge);
    EXPECT_EQ(over.size, 16u);
    EXPECT_TRUE(over.data.isEmpty());
}

TEST_F(Registry, EveryDamagedFileIsKeptAsideUnderItsOwnName) {
    const QByteArray damaged[] = {"first damage\n", "second damage\n", "third damage\n"};
    for (const QByteArray &bytes : damaged) {
        WriteAll(file(), bytes);
        auto key = RegKey::create(HKEY_LOCAL_MACHINE, kKey);
        ASSERT_TRUE(key);
        EXPECT_EQ(key->queryValue(QStringLiteral("CurCard")), std::nullopt);
        ASSERT_TRUE(key->setValue(QStringLiteral("CurCard"), RegValue::Dword(4)));
    }
    EXPECT_EQ(ReadAll(file() + QStringLiteral(".corrupt")), damaged[0]);
    EXPECT_EQ(ReadAll(file() + QStringLiteral(".corrupt.1")), damaged[1]);
    EXPECT_EQ(ReadAll(file() + QStringLiteral(".corrupt.2")), damaged[2]);
    EXPECT_EQ(RegKey::open(HKEY_LOCAL_MACHINE, kKey)->queryValue(QStringLiteral("CurCard")), RegValue::Dword(4));
}

namespace {

// A file of other programs' keys around the program's own, in the form the
// store writes, with both kinds of value and escapes.
QByteArray ForeignKeys(int first, int count) {
    QByteArray out;
    for (int i = first; i < first + count; ++i)
        out += "\n[Software\\Other" + QByteArray::number(i) + "\\App]\n\"Size\"=dword:0000" +
               QByteArray::number(1000 + i, 16).rightJustified(4, '0') + "\n\"Path\"=\"C:\\\\x\\\"" +
               QByteArray::number(i) + "\\\"\"\n";
    return out;
}
const QByteArray kHeaderLine = "; Tolvane registry: HKEY_LOCAL_MACHINE\n";

// Counts the reads of registry files while it lives.
class CountedReads {
public:
    CountedReads() {
        SetRegistryFileReaderForTesting([this](const QString &path) {
            ++m_reads;
            return ReadRegularFile(path);
        });
    }
    ~CountedReads() { SetRegistryFileReaderForTesting({}); }
    int reads() const { return m_reads; }

private:
    int m_reads = 0;
};

} // namespace

TEST_F(Registry, KeysOfOtherProgramsSurviveAWriteInOrderAndContent) {
    const QByteArray before = ForeignKeys(0, 50);
    const QByteArray after = ForeignKeys(50, 50);
    WriteAll(file(), kHeaderLine + before + "\n[Software\\Brennac\\IORFCard]\n\"CurCard\"=dword:00000001\n" + after);

    auto key = RegKey::open(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\brennac\\IORFCARD"));
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->setValue(QStringLiteral("CurCard"), RegValue::Dword(2)));
    ASSERT_TRUE(key->setValue(QStringLiteral("ComPort"), RegValue::Dword(3)));
    ASSERT_TRUE(RegKey::create(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Brennac\\New")));

    EXPECT_EQ(ReadAll(file()), kHeaderLine + before +
                                   "\n[Software\\Brennac\\IORFCard]\n\"CurCard\"=dword:00000002\n"
                                   "\"ComPort\"=dword:00000003\n" +
                                   after + "\n[Software\\Brennac\\New]\n");
}

TEST_F(Registry, TheFileIsReadOnceWhileItIsNotChangedFromOutside) {
    CountedReads counted;
    WriteAll(file(), kHeaderLine + ForeignKeys(0, 2000) + "\n[Software\\Brennac\\IORFCard]\n\"CurCard\"=dword:00000001\n");

    auto key = RegKey::open(HKEY_LOCAL_MACHINE, kKey);
    ASSERT_TRUE(key);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(key->queryValue(QStringLiteral("CurCard")), RegValue::Dword(1));
    ASSERT_TRUE(key->setValue(QStringLiteral("CurCard"), RegValue::Dword(5)));   // rewrites the file
    EXPECT_TRUE(key->setValue(QStringLiteral("CurCard"), RegValue::Dword(5)));   // unchanged: no rewrite
    EXPECT_EQ(key->queryValue(QStringLiteral("CurCard")), RegValue::Dword(5));
    EXPECT_TRUE(RegKey::open(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Other1999\\App")));
    EXPECT_EQ(counted.reads(), 1) << "one read, however many lookups and writes";

    // A change from outside is seen at the next lookup.
    WriteAll(file(), kHeaderLine + "[Software\\Brennac\\IORFCard]\n\"CurCard\"=dword:00000009\n");
    EXPECT_EQ(key->queryValue(QStringLiteral("CurCard")), RegValue::Dword(9));
    EXPECT_EQ(counted.reads(), 2);
}

TEST_F(Registry, KeysOfOtherProgramsInTheirOwnLayoutAreWrittenBackAsTheyWere) {
    const QByteArray head = kHeaderLine + "; exported by another program\n";
    const QByteArray first = "\n[Software\\Other\\A]\r\n\"X\"=dword:0000000a\r\n  ; a note\r\n"
                             "\t\"Y\"=\"y\"  \r\n";
    const QByteArray own = "\n[Software\\Brennac\\IORFCard]\n\"CurCard\"=dword:00000001\n";
    const QByteArray last = "\n\n; before B\n[software\\other\\b]\n\"Z\"=DWORD:FFFFFFFF"; // no newline at the end
    WriteAll(file(), head + first + own + last);

    auto a = RegKey::open(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\other\\a"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->queryValue(QStringLiteral("x")), RegValue::Dword(10));
    EXPECT_EQ(a->queryValue(QStringLiteral("Y")), RegValue::String(QStringLiteral("y")));
    auto b = RegKey::open(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Other\\B"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->queryValue(QStringLiteral("Z")), RegValue::Dword(0xFFFFFFFFu));

    auto key = RegKey::open(HKEY_LOCAL_MACHINE, kKey);
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->setValue(QStringLiteral("CurCard"), RegValue::Dword(2)));
    EXPECT_EQ(ReadAll(file()), head + first + "\n[Software\\Brennac\\IORFCard]\n\"CurCard\"=dword:00000002\n" +
                                   last + "\n");

    // A key of another program that is changed is written anew, in its place.
    ASSERT_TRUE(a->setValue(QStringLiteral("X"), RegValue::Dword(11)));
    EXPECT_EQ(ReadAll(file()), head + "\n[Software\\Other\\A]\n\"X\"=dword:0000000b\n\"Y\"=\"y\"\n" +
                                   "\n[Software\\Brennac\\IORFCard]\n\"CurCard\"=dword:00000002\n" + last + "\n");
}

TEST_F(Registry, AKeyWrittenTwiceInTheFileIsOneKey) {
    const QByteArray firstPart = "\n[Software\\Brennac\\IORFCard]\n\"CurCard\"=dword:00000001\n\"Port\"=dword:00000003\n";
    const QByteArray other = "\n[Software\\Other]\n\"A\"=\"a\"\n";
    const QByteArray secondPart = "\n[SOFTWARE\\BRENNAC\\IORFCARD]\n\"curcard\"=dword:00000002\n";
    WriteAll(file(), kHeaderLine + firstPart + other + secondPart);

    auto key = RegKey::open(HKEY_LOCAL_MACHINE, kKey);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->queryValue(QStringLiteral("CurCard")), RegValue::Dword(2)) << "the later line wins";
    EXPECT_EQ(key->queryValue(QStringLiteral("Port")), RegValue::Dword(3));

    // Untouched, both parts stay as they are; changed, the key is written
    // whole where it first appears.
    ASSERT_TRUE(RegKey::open(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Other"))
                    ->setValue(QStringLiteral("B"), RegValue::Dword(1)));
    EXPECT_EQ(ReadAll(file()), kHeaderLine + firstPart + "\n[Software\\Other]\n\"A\"=\"a\"\n\"B\"=dword:00000001\n" +
                                   secondPart);
    ASSERT_TRUE(key->setValue(QStringLiteral("Port"), RegValue::Dword(4)));
    EXPECT_EQ(ReadAll(file()), kHeaderLine +
                                   "\n[Software\\Brennac\\IORFCard]\n\"CurCard\"=dword:00000002\n\"Port\"=dword:00000004\n" +
                                   "\n[Software\\Other]\n\"A\"=\"a\"\n\"B\"=dword:00000001\n");
}

TEST_F(Registry, PathsBeyondAsciiIgnoreCaseAndSpacesAroundLinesAreNotPartOfThem) {
    // U+3000 and U+00A0 are white space around the line, as blanks and tabs
    // are; a byte order mark before the first line is no part of it.
    WriteAll(file(), "\xEF\xBB\xBF\xE3\x80\x80[Software\\\xC3\x84rger\\\xCE\xA9mega]\xC2\xA0\n\"N\"=dword:00000005\n");
    for (const QString &path : {QStringLiteral("software\\ärger\\ωMEGA"), QStringLiteral("SOFTWARE\\ÄRGER\\Ωmega")}) {
        auto key = RegKey::open(HKEY_LOCAL_MACHINE, path);
        ASSERT_TRUE(key) << qPrintable(path);
        EXPECT_EQ(key->queryValue(QStringLiteral("n")), RegValue::Dword(5));
    }
    EXPECT_TRUE(RegKey::open(HKEY_LOCAL_MACHINE, QStringLiteral("software\\ÄRGER")));
    EXPECT_FALSE(RegKey::open(HKEY_LOCAL_MACHINE, QStringLiteral("software\\Ärg")));

    ASSERT_TRUE(RegKey::create(HKEY_LOCAL_MACHINE, kKey));
    EXPECT_EQ(ReadAll(file()), kHeaderLine + "\xE3\x80\x80[Software\\\xC3\x84rger\\\xCE\xA9mega]\xC2\xA0\n"
                                             "\"N\"=dword:00000005\n\n[Software\\Brennac\\IORFCard]\n");
}

TEST(RegistryLocation, FollowsTheOverrideThenTheDesktopsConfigFolder) {
    EnvGuard own("TOLVANE_CONFIG_DIR"), xdg("XDG_CONFIG_HOME"), home("HOME");
    home.set(QStringLiteral("/home/op"));

    own.set(QStringLiteral("/tmp/t1"));
    xdg.set(QStringLiteral("/xdg"));
    EXPECT_EQ(RegistryFilePath(HKEY_LOCAL_MACHINE), QStringLiteral("/tmp/t1/registry.ini"));
    own.unset();
    EXPECT_EQ(RegistryFilePath(HKEY_LOCAL_MACHINE), QStringLiteral("/xdg/Tolvane/registry.ini"));
    xdg.unset();
    EXPECT_EQ(RegistryFilePath(HKEY_LOCAL_MACHINE),
              QStringLiteral("/home/op/.config/Tolvane/registry.ini"));
}
