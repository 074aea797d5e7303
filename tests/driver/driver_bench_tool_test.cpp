// vorlix-bench: listing, showing, placing and removing cards, creating blank
// ones, resetting the bench, and the exit status of what it cannot do.
#include "DriverTestSupport.h"

#include "driver/src/bench/BenchStore.h"
#include "driver/src/cards/classic/ClassicFamily.h"
#include "driver/src/bench/BenchJson.h"
#include "driver/tool/BenchTool.h"
#include "driver/src/cards/DemoBench.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace vorlix;
using nlohmann::json;

class DriverBenchTool : public ::testing::Test {
protected:
    std::filesystem::path path() const { return m_folder / "bench.db"; }
    int run(std::vector<std::string> args) {
        m_out.str("");
        m_err.str("");
        return BenchTool(path(), m_out, m_err).run(args);
    }
    Bench bench() {
        std::string error;
        std::optional<Bench> b = BenchStore(path()).load(error);
        EXPECT_TRUE(b) << error;
        return b.value_or(Bench{});
    }

    driver_test::TempFolder m_folder;
    std::ostringstream m_out, m_err;
};

TEST_F(DriverBenchTool, ListsTheDemoCardsAndWhereTheyLie) {
    for (std::vector<std::string> args : {std::vector<std::string>{}, std::vector<std::string>{"list"}}) {
        ASSERT_EQ(run(args), BenchTool::kDone) << m_err.str();
        std::string out = m_out.str();
        EXPECT_NE(out.find(path().string()), std::string::npos) << out;
        EXPECT_NE(out.find("ports 0, 1, 2, 3, 4, 5, 6, 7, 8"), std::string::npos) << out;
        EXPECT_NE(out.find("demo-1k         mifare-1k   5C3E9A21        in the field"), std::string::npos) << out;
        EXPECT_NE(out.find("demo-4k         mifare-4k   7D10E462        on the shelf"), std::string::npos) << out;
        EXPECT_NE(out.find("demo-ul         ultralight  04A35B12C46F80  on the shelf"), std::string::npos) << out;
    }
}

TEST_F(DriverBenchTool, ShowsACardsMemoryByNameOrUid) {
    ASSERT_EQ(run({"show", "demo-1k"}), BenchTool::kDone) << m_err.str();
    std::string out = m_out.str();
    EXPECT_NE(out.find("Sector 15\n   60  "), std::string::npos) << out;
    EXPECT_NE(out.find("   63  FFFFFFFFFFFFFF078069FFFFFFFFFFFF\n"), std::string::npos) << out;
    ASSERT_EQ(run({"show", "04a35b12c46f80"}), BenchTool::kDone) << m_err.str();
    EXPECT_NE(m_out.str().find("demo-ul: ultralight"), std::string::npos) << m_out.str();
    EXPECT_NE(m_out.str().find("  Page  2  39480000\n"), std::string::npos) << m_out.str();
    ASSERT_EQ(run({"show", "demo-4k"}), BenchTool::kDone);
    EXPECT_NE(m_out.str().find("Sector 39\n  240  "), std::string::npos);
}

TEST_F(DriverBenchTool, PlacesAndRemovesCards) {
    ASSERT_EQ(run({"place", "demo-ul", "field"}), BenchTool::kDone) << m_err.str();
    EXPECT_EQ(m_out.str(), "demo-ul now lies in the field.\n");
    EXPECT_EQ(bench().cardNamed("demo-ul")->place, Place::Field);
    ASSERT_EQ(run({"remove", "5C3E9A21"}), BenchTool::kDone) << m_err.str();
    EXPECT_EQ(bench().cardNamed("demo-1k")->place, Place::Shelf);
}

TEST_F(DriverBenchTool, CreatesBlankCardsWithFreshNamesAndUids) {
    ASSERT_EQ(run({"create", "ultralight", "field"}), BenchTool::kDone) << m_err.str();
    ASSERT_EQ(run({"create", "ultralight"}), BenchTool::kDone) << m_err.str();
    ASSERT_EQ(run({"create", "mifare-4k"}), BenchTool::kDone) << m_err.str();
    EXPECT_EQ(m_out.str().rfind("Created mifare-4k-1, a blank mifare-4k card with UID ", 0), 0u) << m_out.str();
    Bench b = bench();
    ASSERT_EQ(b.cards.size(), demoBench().cards.size() + 3);
    const CardRecord *first = b.cardNamed("ultralight-1");
    const CardRecord *second = b.cardNamed("ultralight-2");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->place, Place::Field);
    EXPECT_EQ(second->place, Place::Shelf);
    EXPECT_EQ(first->uid.size(), 7u);
    EXPECT_EQ(first->uid[0], 0x04) << "the manufacturer code";
    EXPECT_NE(first->uid, second->uid);
    EXPECT_EQ(first->memory, blankCard(kUltraLight, first->uid, "x", Place::Shelf).memory);
    const CardRecord *fourK = b.cardNamed("mifare-4k-1");
    ASSERT_TRUE(fourK);
    EXPECT_EQ(fourK->uid.size(), 4u);
    EXPECT_NE(fourK->uid[0], 0x88) << "never the cascade tag";
}

TEST_F(DriverBenchTool, ChoosesThePortsTheReaderAnswersOn) {
    ASSERT_EQ(run({"ports"}), BenchTool::kDone) << m_err.str();
    EXPECT_EQ(m_out.str(), "The reader answers on ports 0, 1, 2, 3, 4, 5, 6, 7, 8.\n");
    ASSERT_EQ(run({"ports", "5", "0", "3", "5"}), BenchTool::kDone) << m_err.str();
    EXPECT_EQ(m_out.str(), "The reader answers on ports 0, 3, 5.\n") << "in order, each once";
    EXPECT_EQ(bench().reader.ports, (std::vector<int>{0, 3, 5}));
    ASSERT_EQ(run({"list"}), BenchTool::kDone);
    EXPECT_NE(m_out.str().find("on ports 0, 3, 5\n"), std::string::npos) << m_out.str();
    VirtualReader reader = driver_test::readerOn(path());
    EXPECT_EQ(reader.openPort(3, 14400), Status::Ok);
    EXPECT_EQ(reader.openPort(1, 14400), Status::NoReader);

    ASSERT_EQ(run({"ports", "none"}), BenchTool::kDone) << m_err.str();
    EXPECT_EQ(m_out.str(), "The reader answers on no port.\n");
    EXPECT_TRUE(bench().reader.ports.empty());
    ASSERT_EQ(run({"ports"}), BenchTool::kDone);
    EXPECT_EQ(m_out.str(), "The reader answers on no port.\n");
    for (int port : {0, 3, 255}) EXPECT_EQ(reader.openPort(port, 14400), Status::NoReader) << "nothing attached";
}

TEST_F(DriverBenchTool, PortsItCannotTakeAreAUsageErrorAndChangeNothing) {
    ASSERT_EQ(run({"ports", "1", "2"}), BenchTool::kDone);
    std::string before = driver_test::fileText(path());
    const std::vector<std::string> cases[] = {
        {"ports", "256"}, {"ports", "-1"}, {"ports", "x"}, {"ports", "3", "4a"}, {"ports", "none", "3"},
        {"ports", ""},    {"ports", "+3"}, {"ports", "99999999999999999999"},
    };
    for (const std::vector<std::string> &args : cases) {
        EXPECT_EQ(run(args), BenchTool::kUsage) << args[1];
        EXPECT_NE(m_err.str().find("0..255"), std::string::npos) << m_err.str();
        EXPECT_EQ(m_out.str(), "");
        EXPECT_EQ(driver_test::fileText(path()), before) << args[1];
    }
}

TEST_F(DriverBenchTool, ResetBringsBackTheDemoSet) {
    ASSERT_EQ(run({"create", "mifare-1k", "field"}), BenchTool::kDone);
    ASSERT_EQ(run({"reset"}), BenchTool::kDone) << m_err.str();
    EXPECT_EQ(benchToJson(bench()), benchToJson(demoBench()));
}

TEST_F(DriverBenchTool, WhatItDoesNotKnowIsAUsageErrorAndChangesNothing) {
    ASSERT_EQ(run({"list"}), BenchTool::kDone);
    std::string before = driver_test::fileText(path());
    struct Case {
        std::vector<std::string> args;
        const char *says;
    };
    const Case cases[] = {
        {{"show", "nobody"}, "no card \"nobody\""},
        {{"place", "nobody", "field"}, "no card \"nobody\""},
        {{"place", "demo-1k", "pocket"}, "unknown place \"pocket\""},
        {{"place", "demo-1k", "contact"}, "contactless"},
        {{"remove", "nobody"}, "no card \"nobody\""},
        {{"create", "mifare-2k"}, "unknown card type \"mifare-2k\": mifare-1k, mifare-4k, ultralight"},
        {{"create", "mifare-1k", "pocket"}, "unknown place"},
        {{"create", "ultralight", "sam"}, "contactless"},
        {{"frobnicate"}, "Usage: vorlix-bench"},
        {{"show"}, "Usage: vorlix-bench"},
        {{"reset", "now"}, "Usage: vorlix-bench"},
        {{"serve", "pocket"}, "\"pocket\" is neither"},
        {{"serve", "field", "contact"}, "\"contact\" is neither"},
        {{"serve", "--vpcd", "localhost"}, "\"localhost\" is no HOST:PORT"},
        {{"serve", "--vpcd", "127.0.0.1:65536"}, "is no HOST:PORT"},
        {{"readers", "now"}, "Usage: vorlix-bench"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(run(c.args), BenchTool::kUsage) << c.args[0];
        EXPECT_NE(m_err.str().find(c.says), std::string::npos) << m_err.str();
        EXPECT_EQ(m_out.str(), "");
        EXPECT_EQ(driver_test::fileText(path()), before);
    }
}

TEST_F(DriverBenchTool, AMalformedBenchIsReportedAndOnlyResetReplacesIt) {
    driver_test::writeText(path(), "{ not a bench");
    for (std::vector<std::string> args : {std::vector<std::string>{"list"}, {"show", "demo-1k"}, {"remove", "demo-1k"},
                                          {"create", "mifare-1k"}}) {
        EXPECT_EQ(run(args), BenchTool::kBenchFailed) << args[0];
        EXPECT_NE(m_err.str().find("vorlix-bench reset"), std::string::npos) << m_err.str();
        EXPECT_EQ(driver_test::fileText(path()), "{ not a bench");
    }
    ASSERT_EQ(run({"reset"}), BenchTool::kDone);
    EXPECT_EQ(benchToJson(bench()), benchToJson(demoBench()));
}

TEST_F(DriverBenchTool, HelpNamesEveryCommand) {
    ASSERT_EQ(run({"--help"}), BenchTool::kDone);
    for (const char *word :
         {"list", "show CARD", "place CARD PLACE", "remove CARD", "create TYPE", "ports [PORT...|none]", "reset",
          "dump-bench FILE", "load-bench FILE", "VORLIX_BENCH"})
        EXPECT_NE(m_out.str().find(word), std::string::npos) << word;
    EXPECT_FALSE(std::filesystem::exists(path())) << "help touches no bench";
}

TEST_F(DriverBenchTool, ASlotTakesOneCardAndASecondIsRefusedWithWhatToDo) {
    ASSERT_EQ(run({"place", "demo-cpu", "contact"}), BenchTool::kDone) << m_err.str();
    ASSERT_EQ(run({"place", "demo-sam", "sam"}), BenchTool::kDone) << m_err.str();
    std::string before = driver_test::fileText(path());
    struct Case {
        std::vector<std::string> args;
        const char *says;
    };
    const Case cases[] = {
        {{"place", "demo-24c02", "contact"}, "the contact slot holds demo-cpu already"},
        {{"place", "demo-1608", "sam"}, "the sam slot holds demo-sam already"},
        {{"place", "demo-sam", "contact"}, "the contact slot holds demo-cpu already"},
        {{"create", "at24c01", "contact"}, "the contact slot holds demo-cpu already"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(run(c.args), BenchTool::kUsage) << c.args[1];
        EXPECT_NE(m_err.str().find(c.says), std::string::npos) << m_err.str();
        EXPECT_NE(m_err.str().find("vorlix-bench remove"), std::string::npos) << m_err.str();
        EXPECT_EQ(driver_test::fileText(path()), before) << "nothing changed: " << c.args[1];
    }
    EXPECT_EQ(run({"place", "demo-cpu", "contact"}), BenchTool::kDone) << "the card already there may stay";
    ASSERT_EQ(run({"remove", "demo-cpu"}), BenchTool::kDone);
    EXPECT_EQ(run({"place", "demo-24c02", "contact"}), BenchTool::kDone) << "an empty slot takes a card";
}

TEST_F(DriverBenchTool, DumpBenchWritesTodaysJsonAndLoadBenchReadsItBack) {
    ASSERT_EQ(run({"place", "demo-4k", "field"}), BenchTool::kDone);
    ASSERT_EQ(run({"ports", "2", "7"}), BenchTool::kDone);
    std::filesystem::path file = m_folder / "kept.json";
    ASSERT_EQ(run({"dump-bench", file.string()}), BenchTool::kDone) << m_err.str();
    std::string dumped = driver_test::fileText(file);
    std::string error;
    std::optional<Bench> read = benchFromJson(dumped, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(benchToJson(*read), benchToJson(bench()));
    EXPECT_EQ(json::parse(dumped)["cards"][1]["place"], "field");
    EXPECT_EQ(json::parse(dumped)["reader"]["ports"], json::array({2, 7}));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "card keys are the owner's";

    EXPECT_EQ(run({"dump-bench", file.string()}), BenchTool::kBenchFailed) << "never over an existing file";
    EXPECT_NE(m_err.str().find("exists already"), std::string::npos) << m_err.str();
    EXPECT_EQ(driver_test::fileText(file), dumped);
    ASSERT_EQ(run({"dump-bench", "-"}), BenchTool::kDone);
    EXPECT_EQ(m_out.str(), dumped);

    ASSERT_EQ(run({"reset"}), BenchTool::kDone);
    ASSERT_EQ(run({"load-bench", file.string()}), BenchTool::kDone) << m_err.str();
    EXPECT_EQ(benchToJson(bench()), dumped);
}

TEST_F(DriverBenchTool, LoadBenchRefusesWhatIsNoJsonBenchAndKeepsTheBench) {
    ASSERT_EQ(run({"create", "mifare-1k", "shelf"}), BenchTool::kDone);
    std::string before = driver_test::fileText(path());
    std::filesystem::path file = m_folder / "in.json";
    std::string demo = benchToJson(demoBench());
    struct Case {
        std::string text, says;
    };
    const Case cases[] = {
        {"{ not json", "not valid JSON"},
        {"{" + demo.substr(1, demo.size() - 3) + ", \"cards\": []}", "\"cards\" is given twice"},
        {"{\"x\": " + std::string(100000, '[') + std::string(100000, ']') + "}", "nest deeper than"},
    };
    for (const Case &c : cases) {
        driver_test::writeText(file, c.text);
        EXPECT_EQ(run({"load-bench", file.string()}), BenchTool::kBenchFailed);
        EXPECT_NE(m_err.str().find(c.says), std::string::npos) << m_err.str();
        EXPECT_NE(m_err.str().find("the bench is left as it was"), std::string::npos) << m_err.str();
        EXPECT_EQ(driver_test::fileText(path()), before);
    }
    std::filesystem::path fifo = m_folder / "pipe.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(run({"load-bench", fifo.string()}), BenchTool::kBenchFailed) << "refused at once, not waited on";
    EXPECT_NE(m_err.str().find("is not a regular file"), std::string::npos) << m_err.str();
    EXPECT_EQ(run({"load-bench", (m_folder / "missing.json").string()}), BenchTool::kBenchFailed);
    EXPECT_EQ(driver_test::fileText(path()), before);
}

TEST_F(DriverBenchTool, AChangeWaitingForAnotherProgramSaysWhatItWaitsForAndListNeverWaits) {
    ASSERT_EQ(run({"list"}), BenchTool::kDone);
    std::string bench = path().string();
    // Another program holds the bench's write lock for a second and a half.
    driver_test::OtherProcess holder([bench] {
        sqlite3 *db = nullptr;
        sqlite3_open(bench.c_str(), &db);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        ::usleep(1500000);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return std::string("released");
    });
    ::usleep(300000); // the holder has the lock by now
    ASSERT_EQ(run({"list"}), BenchTool::kDone) << "a reader of the bench does not wait for a writer";
    EXPECT_EQ(m_err.str(), "");
    ASSERT_EQ(run({"place", "demo-4k", "field"}), BenchTool::kDone) << m_err.str();
    EXPECT_NE(m_err.str().find("waiting for the bench " + bench + ": another program is using it"),
              std::string::npos)
        << m_err.str();
    EXPECT_EQ(holder.answer(), "released");
}

} // namespace
