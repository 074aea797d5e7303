// Several programs on one bench: each command starts from the bench as it
// is now, so none undoes another's, whatever path reaches the bench, and a
// kill leaves it whole; a port one program holds is busy for the
// others; a card vorlix-bench lays on the reader meanwhile is seen at the
// next request.
#include "DriverTestSupport.h"

#include "driver/src/air/TypeAFunctions.h"
#include "driver/src/bench/BenchStore.h"
#include "driver/tool/BenchTool.h"

#include <sqlite3.h>

#include <csignal>

#include <sstream>

namespace {

using namespace vorlix;
using driver_test::hex;

const uint8_t kTransportKey[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

using driver_test::CapturedStderr;

// One program: a reader on the shared bench and its type A functions.
struct Program {
    explicit Program(const std::filesystem::path &bench) : reader(driver_test::readerOn(bench)), typeA(reader) {}

    // Opens the port, selects the demo 1K card and authenticates sector 1.
    std::string openOnDemoCard(int port) {
        if (Status s = reader.openPort(port, 14400); s != Status::Ok) return "open " + std::to_string(code(s));
        return selectAndAuthenticate();
    }
    std::string selectAndAuthenticate() {
        uint16_t atqa = 0;
        uint8_t serial[256] = {}, length = 0, sak = 0;
        if (Status s = typeA->request(0, 0x52, &atqa); s != Status::Ok) return "request " + std::to_string(code(s));
        if (Status s = typeA->anticollision(0, 4, serial, &length); s != Status::Ok) return "anticollision";
        if (Status s = typeA->select(0, serial, 4, &sak); s != Status::Ok) return "select";
        if (Status s = typeA->authenticate(0, 0x60, 4, kTransportKey); s != Status::Ok) return "authenticate";
        return toHex(serial, 4);
    }
    std::string readBlock(uint8_t block) {
        uint8_t data[256] = {}, length = 0;
        if (Status s = typeA->read(0, block, data, &length); s != Status::Ok) return "status " + std::to_string(code(s));
        return toHex(data, 16);
    }

    VirtualReader reader;
    driver_test::Entries<TypeAFunctions> typeA;
};

class DriverBenchSharing : public ::testing::Test {
protected:
    std::filesystem::path benchPath() const { return m_folder / "bench.json"; }
    CardRecord cardOnDisk(const std::string &name) {
        std::string error;
        std::optional<Bench> bench = BenchStore(benchPath()).load(error);
        EXPECT_TRUE(bench) << error;
        CardRecord *card = bench ? bench->cardNamed(name) : nullptr;
        return card ? *card : CardRecord{};
    }
    std::string blockOnDisk(const std::string &card, int block) {
        CardRecord record = cardOnDisk(card);
        return record.memory.size() < (block + 1) * 16u ? "none" : toHex(record.memory.data() + block * 16, 16);
    }

    driver_test::TempFolder m_folder;
};

TEST_F(DriverBenchSharing, TwoProgramsOnOneBenchKeepEachOthersWrites) {
    Program first(benchPath()), second(benchPath());
    ASSERT_EQ(first.openOnDemoCard(0), "5C3E9A21");
    ASSERT_EQ(second.openOnDemoCard(1), "5C3E9A21");
    // Each loaded the card before the other wrote: a save of a whole stale
    // copy would put the other's block back as it was.
    for (uint8_t round = 1; round <= 20; ++round) {
        std::vector<uint8_t> mine(16, round), theirs(16, static_cast<uint8_t>(0x80 | round));
        ASSERT_EQ(first.typeA->write(0, 4, mine.data()), Status::Ok);
        ASSERT_EQ(second.typeA->write(0, 5, theirs.data()), Status::Ok);
        ASSERT_EQ(blockOnDisk("demo-1k", 4), toHex(mine)) << "round " << int(round);
        ASSERT_EQ(blockOnDisk("demo-1k", 5), toHex(theirs)) << "round " << int(round);
    }
    // Writing what a block held when the program loaded it is a write too.
    std::vector<uint8_t> zeros(16, 0), ones(16, 0x11);
    ASSERT_EQ(first.typeA->write(0, 6, ones.data()), Status::Ok);
    ASSERT_EQ(second.typeA->write(0, 6, zeros.data()), Status::Ok);
    EXPECT_EQ(blockOnDisk("demo-1k", 6), toHex(zeros));
}

TEST_F(DriverBenchSharing, APurseOperationWorksOnTheValueAnotherProgramWrote) {
    Program first(benchPath()), second(benchPath());
    ASSERT_EQ(first.openOnDemoCard(0), "5C3E9A21");
    ASSERT_EQ(second.openOnDemoCard(1), "5C3E9A21");
    ASSERT_EQ(first.typeA->initValue(0, 5, 100), Status::Ok);
    ASSERT_EQ(second.typeA->changeValue(0, ValueOperation::Increment, 5, 5), Status::Ok);
    ASSERT_EQ(first.typeA->changeValue(0, ValueOperation::Decrement, 5, 30), Status::Ok);
    // 100 + 5 - 30 = 75 = 0x4B, in the value block format of the datasheet.
    EXPECT_EQ(blockOnDisk("demo-1k", 5), "4B000000" "B4FFFFFF" "4B000000" "05FA05FA");
}

TEST_F(DriverBenchSharing, APortAnotherProgramHoldsIsBusyUntilItCloses) {
    std::string bench = benchPath().string();
    driver_test::OtherProcess other([bench] {
        // Kept open until the child ends, as a program that is still running.
        auto *program = new Program(std::filesystem::path(bench));
        return std::to_string(code(program->reader.openPort(0, 14400)));
    });
    ASSERT_EQ(other.answer(), "0");
    Program mine(benchPath());
    {
        CapturedStderr err;
        Status busy = mine.reader.openPort(0, 14400);
        EXPECT_EQ(busy, Status::PortBusy);
        EXPECT_NE(code(busy), 0);
        EXPECT_NE(err.text().find("port 0 is in use"), std::string::npos) << err.text();
        uint8_t mark[2];
        EXPECT_EQ(mine.reader.deviceNumber(mark), Status::PortClosed);
    }
    EXPECT_EQ(mine.openOnDemoCard(1), "5C3E9A21") << "another port of the bench is free";
    EXPECT_EQ(mine.reader.closePort(), Status::Ok);
    other.finish();
    EXPECT_EQ(mine.openOnDemoCard(0), "5C3E9A21") << "the port is free once its program has ended";
    Program later(benchPath());
    EXPECT_EQ(later.reader.openPort(0, 14400), Status::PortBusy) << "held until the port is closed";
    ASSERT_EQ(mine.reader.closePort(), Status::Ok);
    EXPECT_EQ(later.reader.openPort(0, 14400), Status::Ok);
}

TEST_F(DriverBenchSharing, ACardLaidOnTheReaderMeanwhileIsSeenAtTheNextRequest) {
    Program program(benchPath());
    ASSERT_EQ(program.openOnDemoCard(0), "5C3E9A21");
    std::vector<uint8_t> data = hex("0102030405060708090A0B0C0D0E0F10");
    ASSERT_EQ(program.typeA->write(0, 4, data.data()), Status::Ok);

    std::string bench = benchPath().string();
    auto benchTool = [bench](std::vector<std::string> args) {
        return driver_test::OtherProcess([bench, args] {
                   std::ostringstream out, err;
                   return std::to_string(BenchTool(bench, out, err).run(args)) + err.str();
               })
            .answer();
    };
    ASSERT_EQ(benchTool({"place", "demo-ul", "field"}), "0");
    uint16_t atqa = 0;
    ASSERT_EQ(program.typeA->request(0, 0x52, &atqa), Status::Ok);
    EXPECT_EQ(atqa, 0x0044 | 0x0004) << "the 1K card and the UltraLight answer together";

    ASSERT_EQ(benchTool({"remove", "demo-ul"}), "0");
    ASSERT_EQ(program.selectAndAuthenticate(), "5C3E9A21");
    EXPECT_EQ(program.readBlock(4), toHex(data)) << "the card keeps what this program wrote";

    ASSERT_EQ(benchTool({"remove", "demo-1k"}), "0");
    EXPECT_EQ(program.typeA->request(0, 0x52, &atqa), Status::NoCard) << "the card was taken off";
}

TEST_F(DriverBenchSharing, TheProgramsOwnSavesLeaveItsCardsAsTheyAre) {
    Program program(benchPath());
    ASSERT_EQ(program.openOnDemoCard(0), "5C3E9A21");
    std::vector<uint8_t> data(16, 0x5A);
    ASSERT_EQ(program.typeA->write(0, 4, data.data()), Status::Ok);
    ASSERT_EQ(program.typeA->halt(0), Status::Ok);
    uint16_t atqa = 0;
    EXPECT_EQ(program.typeA->request(0, 0x26, &atqa), Status::NoCard) << "a halted card hears no REQA";
    EXPECT_EQ(program.typeA->request(0, 0x52, &atqa), Status::Ok) << "WUPA wakes it";
}

// The value of a block as a counter: its first four bytes, big-endian.
std::vector<uint8_t> counterBlock(uint32_t value) {
    std::vector<uint8_t> block(16, 0);
    for (int i = 0; i < 4; ++i) block[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
    return block;
}

uint32_t counterIn(const std::string &hexBlock) { return static_cast<uint32_t>(std::stoul(hexBlock.substr(0, 8), nullptr, 16)); }

TEST_F(DriverBenchSharing, TwoProcessesWritingOneCardLoseNoWriteWhateverPathTheyTake) {
    // One program reaches the bench through a symbolic link, the other by its
    // real path; each writes a block of its own, and both count the same
    // purse up: every increment must be there.
    constexpr int kRounds = 150;
    std::filesystem::path link = m_folder / "link.db";
    std::filesystem::create_symlink(m_folder / "bench.db", link);
    {
        Program setup(benchPath());
        ASSERT_EQ(setup.openOnDemoCard(0), "5C3E9A21");
        ASSERT_EQ(setup.typeA->initValue(0, 6, 0), Status::Ok);
    }
    auto writer = [](std::filesystem::path bench, int port, uint8_t ownBlock) {
        return [bench, port, ownBlock] {
            Program program(bench);
            if (std::string opened = program.openOnDemoCard(port); opened != "5C3E9A21") return opened;
            for (uint32_t round = 1; round <= kRounds; ++round) {
                std::vector<uint8_t> mine = counterBlock(round);
                if (Status s = program.typeA->write(0, ownBlock, mine.data()); s != Status::Ok)
                    return "write " + std::to_string(code(s));
                if (Status s = program.typeA->changeValue(0, ValueOperation::Increment, 6, 1); s != Status::Ok)
                    return "increment " + std::to_string(code(s));
            }
            return std::string("done");
        };
    };
    driver_test::OtherProcess first(writer(benchPath(), 0, 4)), second(writer(link, 1, 5));
    ASSERT_EQ(first.answer(), "done");
    ASSERT_EQ(second.answer(), "done");
    EXPECT_EQ(counterIn(blockOnDisk("demo-1k", 4)), uint32_t(kRounds));
    EXPECT_EQ(counterIn(blockOnDisk("demo-1k", 5)), uint32_t(kRounds));
    // 2 x 150 = 300 = 0x12C, in the value block format of the datasheet.
    EXPECT_EQ(blockOnDisk("demo-1k", 6), "2C010000" "D3FEFFFF" "2C010000" "06F906F9") << "no increment lost";
}

TEST_F(DriverBenchSharing, AKillAtAnyMomentLeavesTheBenchWholeWithEveryReturnedWrite) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        int reports[2];
        ASSERT_EQ(::pipe(reports), 0);
        std::filesystem::path bench = benchPath();
        pid_t child = ::fork();
        if (child == 0) {
            ::close(reports[0]);
            Program program(bench);
            if (program.openOnDemoCard(0) != "5C3E9A21") ::_exit(1);
            for (uint32_t round = 1;; ++round) {
                std::vector<uint8_t> block = counterBlock(round);
                if (program.typeA->write(0, 4, block.data()) != Status::Ok) ::_exit(2);
                // Said only once the write has returned 0.
                if (::write(reports[1], &round, sizeof round) != sizeof round) ::_exit(3);
            }
        }
        ::close(reports[1]);
        uint32_t returned = 0, last = 0;
        // Killed after a different number of writes each time.
        for (int writes = 0; writes < 40 + attempt * 37 && ::read(reports[0], &returned, sizeof returned) == sizeof returned;
             ++writes)
            last = returned;
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        while (::read(reports[0], &returned, sizeof returned) == sizeof returned) last = returned;
        ::close(reports[0]);
        ASSERT_GT(last, 0u) << "attempt " << attempt;

        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open_v2((m_folder / "bench.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt *check = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)), "ok") << "attempt " << attempt;
        sqlite3_finalize(check);
        sqlite3_close(db);
        uint32_t kept = counterIn(blockOnDisk("demo-1k", 4));
        EXPECT_GE(kept, last) << "a write that returned 0 is there";
        EXPECT_LE(kept, last + 1) << "at most the write the kill interrupted after it was made";
    }
}

} // namespace
