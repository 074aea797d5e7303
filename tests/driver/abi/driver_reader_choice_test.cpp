// Which reader rf_init_com opens: the program's choice (rf_pcsc_choose)
// wins over VORLIX_READER, "" is the virtual reader on its serial ports
// whatever the environment says, and NULL gives the choice back to the
// environment. The PC/SC reader named here is never there, so opening it
// fails whether the service runs (no such reader) or not (no service),
// while the virtual reader opens on the temporary bench.
#include "LibraryBench.h"
#include "vorlix.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

constexpr int kNoService = 0x0F;
constexpr int kNoSuchReader = 0x10;
const char *const kAbsentReader = "Tolvane test reader that is not there";

enum class Opened { Virtual, Pcsc };

struct ChoiceCase {
    const char *what;
    std::optional<std::string> programChoice; // nothing: rf_pcsc_choose is not called
    const char *environment;                  // VORLIX_READER, or null for unset
    Opened expected;
};

class ReaderChoice : public testing_support::LibraryBenchTest,
                     public ::testing::WithParamInterface<ChoiceCase> {
protected:
    void TearDown() override {
        rf_pcsc_choose(nullptr);
        ::unsetenv("VORLIX_READER");
        LibraryBenchTest::TearDown();
    }
};

using ReaderChoiceOrder = ReaderChoice;

TEST_P(ReaderChoice, RfInitComOpensTheReaderChosen) {
    const ChoiceCase &c = GetParam();
    if (c.environment)
        ::setenv("VORLIX_READER", c.environment, 1);
    else
        ::unsetenv("VORLIX_READER");
    if (c.programChoice) {
        ASSERT_EQ(rf_pcsc_choose(c.programChoice->c_str()), 0);
    }
    const int status = rf_init_com(1, 115200);
    if (c.expected == Opened::Virtual) {
        EXPECT_EQ(status, 0) << c.what;
    } else {
        EXPECT_TRUE(status == kNoService || status == kNoSuchReader) << c.what << ": status " << std::hex << status;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderChoice,
    ::testing::Values(ChoiceCase{"nothing chosen anywhere", std::nullopt, nullptr, Opened::Virtual},
                      ChoiceCase{"the environment alone", std::nullopt, kAbsentReader, Opened::Pcsc},
                      ChoiceCase{"the program names a reader", std::string(kAbsentReader), nullptr, Opened::Pcsc},
                      ChoiceCase{"the program's serial port wins over the environment", std::string(), kAbsentReader,
                                 Opened::Virtual},
                      ChoiceCase{"the program's reader wins over the environment's serial port",
                                 std::string(kAbsentReader), "", Opened::Pcsc}));

// NULL takes the program's choice back: the environment decides again.
TEST_F(ReaderChoiceOrder, ANullChoiceGivesTheChoiceBackToTheEnvironment) {
    ASSERT_EQ(rf_pcsc_choose(""), 0);
    ::setenv("VORLIX_READER", kAbsentReader, 1);
    EXPECT_EQ(rf_init_com(1, 115200), 0);
    rf_close_com();
    ASSERT_EQ(rf_pcsc_choose(nullptr), 0);
    const int status = rf_init_com(1, 115200);
    EXPECT_TRUE(status == kNoService || status == kNoSuchReader) << std::hex << status;
    ::unsetenv("VORLIX_READER");
    rf_close_com();
    EXPECT_EQ(rf_init_com(1, 115200), 0);
}

// The list's arguments: nothing is written through a null pointer, and a
// failure (no service, or a list longer than the room) still says how long
// the list is, so that the caller can make room.
TEST_F(ReaderChoiceOrder, TheReaderListRefusesNullPointersAndSaysItsLength) {
    char names[4] = {'x', 'x', 'x', 'x'};
    int length = -1;
    EXPECT_EQ(rf_pcsc_readers(nullptr, 4, &length), 0x03);
    EXPECT_EQ(rf_pcsc_readers(names, 4, nullptr), 0x03);
    EXPECT_EQ(rf_pcsc_readers(names, -1, &length), 0x03);
    const int status = rf_pcsc_readers(names, 0, &length);
    EXPECT_TRUE(status == 0x03 || status == kNoService) << std::hex << status;
    EXPECT_GE(length, 1) << "the list ends with an empty name at least";
    EXPECT_EQ(names[0], 'x') << "nothing is written into no room";
}

} // namespace
