#include "app/CTolvaneApp.h"
#include "app/ReaderDriver.h"
#include "platform/Paths.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <map>

namespace {

QString FakeDriver(const char *variant) {
    return QStringLiteral(FAKE_DRIVER_ROOT "/%1/libVorlix.so").arg(QString::fromLatin1(variant));
}

// Calls an entry with every argument zero or null; the fake entries only
// return their ordinal.
template <class... A>
int CallWithZeros(int(VORLIX_API *entry)(A...)) {
    return entry(A{}...);
}

// Ordinal -> what its slot answered (0 for an empty slot).
std::map<unsigned, int> SlotAnswers(CReaderDriver &driver) {
    std::map<unsigned, int> answers;
    driver.ForEachEntry([&](auto ordinal, const char *, bool, auto &slot) {
        answers[decltype(ordinal)::value] = slot ? CallWithZeros(slot) : 0;
    });
    return answers;
}

class ReaderDriverBinding : public ::testing::Test {
protected:
    void TearDown() override {
        TheDriver().Release();
        platform::SetExecutableDirForTesting(QString());
    }
};

} // namespace

TEST_F(ReaderDriverBinding, BindsEveryOrdinalToItsOwnEntryPoint) {
    CReaderDriver &driver = TheDriver();
    ASSERT_TRUE(driver.Bind(FakeDriver("complete")));
    EXPECT_TRUE(driver.IsLoaded());
    const auto answers = SlotAnswers(driver);
    EXPECT_EQ(answers.size(), 102u);
    for (const auto &[ordinal, answer] : answers) EXPECT_EQ(answer, int(ordinal)) << ordinal;
}

// The PC/SC reader choice is the library's when it has both entries; a
// library from before them binds all the same, with the choice absent.
TEST_F(ReaderDriverBinding, TheReaderChoiceEntriesAreBoundWhenPresentAndMayBeAbsent) {
    CReaderDriver &driver = TheDriver();
    ASSERT_TRUE(driver.Bind(FakeDriver("complete")));
    ASSERT_TRUE(driver.HasReaderChoice());
    EXPECT_EQ(driver.rf_pcsc_readers(nullptr, 0, nullptr), 500);
    EXPECT_EQ(driver.rf_pcsc_choose(nullptr), 501);

    ASSERT_TRUE(driver.Bind(FakeDriver("before_reader_choice")));
    EXPECT_FALSE(driver.HasReaderChoice());
    EXPECT_EQ(driver.rf_pcsc_readers, nullptr);
    EXPECT_EQ(driver.rf_pcsc_choose, nullptr);
    EXPECT_NE(driver.rf_init_com, nullptr);

    ASSERT_TRUE(driver.Bind(FakeDriver("complete")));
    driver.Release();
    EXPECT_FALSE(driver.HasReaderChoice()) << "Release empties the optional slots too";
}

TEST_F(ReaderDriverBinding, OnlyTheFourToleratedOrdinalsMayBeAbsent) {
    struct Case {
        const char *variant;
        bool bound;
        std::vector<unsigned> emptySlots;
    } cases[] = {
        {"lacks_tolerated", true, {8, 380, 383, 421}},
        {"lacks19", false, {19}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.variant);
        CReaderDriver &driver = TheDriver();
        EXPECT_EQ(driver.Bind(FakeDriver(c.variant)), c.bound);
        EXPECT_TRUE(driver.IsLoaded()); // loaded either way, until released
        std::vector<unsigned> empty;
        for (const auto &[ordinal, answer] : SlotAnswers(driver))
            if (answer == 0) empty.push_back(ordinal);
        EXPECT_EQ(empty, c.emptySlots);
        driver.Release();
    }
}

TEST_F(ReaderDriverBinding, FailsForAMissingLibraryOrOneWithoutAnOrdinalTable) {
    struct Case {
        const char *variant;
        bool loaded;
    } cases[] = {{"none", false}, {"no_table", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.variant);
        EXPECT_FALSE(TheDriver().Bind(FakeDriver(c.variant)));
        EXPECT_EQ(TheDriver().IsLoaded(), c.loaded);
        TheDriver().Release();
    }
}

TEST_F(ReaderDriverBinding, UsesOnlyTheExecutablesFolderNeverTheCurrentOne) {
    QTemporaryDir emptyExeDir;
    platform::SetExecutableDirForTesting(emptyExeDir.path());
    const QString oldCwd = QDir::currentPath();
    QDir::setCurrent(QFileInfo(FakeDriver("complete")).absolutePath());

    const QString path = CTolvaneApp::DriverPath();
    const bool bound = TheDriver().Bind(path);
    QDir::setCurrent(oldCwd);

    EXPECT_EQ(path, emptyExeDir.path() + QStringLiteral("/libVorlix.so"));
    EXPECT_FALSE(bound);
    EXPECT_FALSE(TheDriver().IsLoaded());
}

TEST_F(ReaderDriverBinding, ReleaseUnloadsTheLibraryAndEmptiesEverySlot) {
    CReaderDriver &driver = TheDriver();
    ASSERT_TRUE(driver.Bind(FakeDriver("complete")));
    driver.Release();
    EXPECT_FALSE(driver.IsLoaded());
    for (const auto &[ordinal, answer] : SlotAnswers(driver)) EXPECT_EQ(answer, 0) << ordinal;
    EXPECT_EQ(dlopen(FakeDriver("complete").toLocal8Bit().constData(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}
