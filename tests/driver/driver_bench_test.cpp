// The bench: where it lies, the JSON format of earlier versions and of
// dump-bench (and what it refuses as not a bench), the database's first use
// and the JSON bench it takes in, updates, and files that are no bench left
// as they are.
#include "DriverTestSupport.h"

#include "driver/src/bench/BenchStore.h"
#include "driver/src/bench/BenchJson.h"
#include "driver/src/bench/BenchLocation.h"
#include "driver/src/cards/DemoBench.h"

#include <nlohmann/json.hpp>

namespace {

using namespace vorlix;
using nlohmann::json;

// Sets environment variables for one test and puts them back after.
class Environment {
public:
    ~Environment() {
        for (const auto &[name, value] : m_saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    void set(const std::string &name, const char *value) {
        if (!m_saved.count(name)) {
            const char *old = std::getenv(name.c_str());
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            ::setenv(name.c_str(), value, 1);
        else
            ::unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

TEST(DriverBenchLocation, ComesFromTheVariableThenTheDataFolderThenHome) {
    struct Case {
        const char *bench, *dataHome, *home;
        const char *expected;
    };
    const Case cases[] = {
        {"/x/mine.db", "/data", "/home/u", "/x/mine.db"},
        {"/x/mine.json", "/data", "/home/u", "/x/mine.json"},
        {nullptr, "/data", "/home/u", "/data/vorlix/bench.db"},
        {"", "/data", "/home/u", "/data/vorlix/bench.db"},
        {nullptr, nullptr, "/home/u", "/home/u/.local/share/vorlix/bench.db"},
        {nullptr, "relative/data", "/home/u", "/home/u/.local/share/vorlix/bench.db"},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const Case &c : cases) {
        Environment env;
        env.set("VORLIX_BENCH", c.bench);
        env.set("XDG_DATA_HOME", c.dataHome);
        env.set("HOME", c.home);
        std::string error;
        std::optional<std::filesystem::path> where = benchLocation(error);
        EXPECT_EQ(where ? where->string() : "", c.expected);
        EXPECT_EQ(error.empty(), where.has_value());
    }
}

TEST(DriverBenchLocation, AJsonNameMeansTheDatabaseBesideItWhichTakesItIn) {
    struct Case {
        const char *named, *database, *json;
    };
    const Case cases[] = {
        {"/x/bench.json", "/x/bench.db", "/x/bench.json"},
        {"/x/bench.db", "/x/bench.db", "/x/bench.json"},
        {"/x/rig.sqlite", "/x/rig.sqlite", "/x/rig.json"},
        {"/x/rig", "/x/rig", "/x/rig.json"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(benchDatabase(c.named).string(), c.database) << c.named;
        EXPECT_EQ(jsonBenchBeside(benchDatabase(c.named)).string(), c.json) << c.named;
    }
}

TEST(DriverBenchJson, TheDemoBenchSurvivesARoundTrip) {
    std::string text = benchToJson(demoBench());
    std::string error;
    std::optional<Bench> back = benchFromJson(text, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(benchToJson(*back), text);
    ASSERT_EQ(back->cards.size(), 25u)
        << "Classic 1K and 4K, UltraLight, SHC1102, the four ISO 15693 labels, AT88RF020, SR176, SRIX4K, TRH1064, "
           "seven AT24C cards, an AT88SC1608, a CPU card and a SAM, a type A CPU card, a DESFire-class card and a "
           "type B CPU card";
    EXPECT_EQ(back->cards[0].place, Place::Field);
    EXPECT_EQ(back->cards[0].type, kMifare1K);
    EXPECT_EQ(back->reader.ports, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    json j = json::parse(text);
    EXPECT_EQ(j["cards"][0]["memory"][3], "FFFFFFFFFFFFFF078069FFFFFFFFFFFF") << "one hex string per block";
    EXPECT_EQ(j["cards"][2]["memory"].size(), 16u) << "one per UltraLight page";
}

TEST(DriverBenchJson, RefusesWhatIsNotABenchAndSaysWhere) {
    struct Case {
        std::function<void(json &)> spoil;
        const char *where;
    };
    const Case cases[] = {
        {[](json &j) { j.erase("reader"); }, "reader"},
        {[](json &j) { j["version"] = 2; }, "version"},
        {[](json &j) { j["reader"]["ports"] = json::array({0, 256}); }, "reader.ports"},
        {[](json &j) { j["reader"]["model"] = std::string(256, 'M'); }, "reader.model"},
        {[](json &j) { j["reader"]["deviceNumber"] = 65536; }, "reader.deviceNumber"},
        {[](json &j) { j["reader"]["light"] = 4; }, "reader.light"},
        {[](json &j) { j["reader"]["antenna"] = 1; }, "reader.antenna"},
        {[](json &j) { j["reader"]["clockOffsetSeconds"] = "0"; }, "reader.clockOffsetSeconds"},
        {[](json &j) { j["cards"] = json::object(); }, "cards"},
        {[](json &j) { j["cards"][0]["name"] = ""; }, "cards[0].name"},
        {[](json &j) { j["cards"][1]["name"] = "demo-1k"; }, "cards[1].name"},
        {[](json &j) { j["cards"][1]["uid"] = "5C3E9A21"; }, "cards[1].uid"},
        {[](json &j) { j["cards"][0]["uid"] = "5C3E9A"; }, "cards[0].uid"},
        {[](json &j) { j["cards"][2]["uid"] = "04A35B12C46F8G"; }, "cards[2].uid"},
        {[](json &j) { j["cards"][0]["type"] = "mifare-2k"; }, "cards[0].type"},
        {[](json &j) { j["cards"][0]["place"] = "pocket"; }, "cards[0].place"},
        {[](json &j) { j["cards"][0]["place"] = "contact"; }, "cards[0].place"},
        {[](json &j) { j["cards"][0]["memory"].erase(63); }, "cards[0].memory"},
        {[](json &j) { j["cards"][1]["memory"][200] = "00"; }, "cards[1].memory[200]"},
        {[](json &j) { j["cards"][2]["memory"][15] = 0; }, "cards[2].memory[15]"},
    };
    for (const Case &c : cases) {
        json j = json::parse(benchToJson(demoBench()));
        c.spoil(j);
        std::string error;
        EXPECT_FALSE(benchFromJson(j.dump(), error)) << c.where;
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << c.where << " / " << error;
    }
    json twoInASlot = json::parse(benchToJson(demoBench()));
    twoInASlot["cards"][20]["place"] = "contact"; // demo-cpu
    twoInASlot["cards"][21]["place"] = "contact"; // demo-sam
    std::string error;
    EXPECT_FALSE(benchFromJson(twoInASlot.dump(), error));
    EXPECT_NE(error.find("two cards in the contact slot: demo-cpu and demo-sam"), std::string::npos) << error;
    for (const char *text : {"", "not json", "[]", "{}", "{\"version\": 1}"}) {
        std::string error;
        EXPECT_FALSE(benchFromJson(text, error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

TEST(DriverBenchJson, AMemberNamedTwiceIsRefusedWhereverItIs) {
    std::string demo = benchToJson(demoBench());
    const std::string cases[] = {
        // A second "cards" would make the bench empty.
        "{" + demo.substr(1, demo.size() - 3) + ", \"cards\": []}",
        "{\"version\": 1, \"version\": 1, " + demo.substr(demo.find("\"reader\"")),
        std::string(demo).replace(demo.find("\"model\""), 0, "\"light\": 1, "),
        std::string(demo).replace(demo.find("\"uid\""), 0, "\"name\": \"other\", "),
    };
    for (const std::string &text : cases) {
        std::string error;
        EXPECT_FALSE(benchFromJson(text, error)) << text.substr(0, 200);
        EXPECT_NE(error.find("is given twice in one object"), std::string::npos) << error;
    }
}

TEST(DriverBenchJson, NestingBeyondTheLimitIsRefusedBeforeParsing) {
    // An unknown member 100,000 levels deep: valid JSON that once crashed every writer.
    std::string deep(100000, '[');
    deep += std::string(100000, ']');
    std::string demo = benchToJson(demoBench());
    std::string hostile = "{\"note\": " + deep + ", " + demo.substr(1);
    std::string error;
    EXPECT_FALSE(benchFromJson(hostile, error));
    EXPECT_NE(error.find("nest deeper than " + std::to_string(kMaxJsonDepth)), std::string::npos) << error;
    // Brackets inside strings are text, not nesting; the depth the format needs passes.
    std::string inText = "{\"note\": \"" + std::string(1000, '[') + "\", " + demo.substr(1);
    EXPECT_TRUE(benchFromJson(inText, error)) << error;
    std::string atLimit = "{\"note\": " + std::string(kMaxJsonDepth - 1, '[') + std::string(kMaxJsonDepth - 1, ']') +
                          ", " + demo.substr(1);
    EXPECT_TRUE(benchFromJson(atLimit, error)) << error;
}

TEST(DriverBenchJson, MembersTheFormatDoesNotKnowAreKept) {
    json j = json::parse(benchToJson(demoBench()));
    j["comment"] = "bench of the test rig";
    j["reader"]["serialPath"] = "/dev/ttyS0";
    j["cards"][0]["label"] = {{"colour", "blue"}, {"owner", "lab"}};
    std::string error;
    std::optional<Bench> bench = benchFromJson(j.dump(), error);
    ASSERT_TRUE(bench) << error;
    EXPECT_EQ(json::parse(benchToJson(*bench)), j);
}

// The bench database: made on first use, edited in transactions, and
// files in its place that are no bench left alone.
class DriverBenchStore : public ::testing::Test {
protected:
    std::filesystem::path path() const { return m_folder / "sub" / "bench.db"; }
    std::filesystem::path jsonBench() const { return m_folder / "sub" / "bench.json"; }
    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(path().parent_path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string benchText() {
        std::string error;
        std::optional<Bench> bench = BenchStore(path()).load(error);
        EXPECT_TRUE(bench) << error;
        return bench ? benchToJson(*bench) : error;
    }
    driver_test::TempFolder m_folder;
};

TEST_F(DriverBenchStore, TheFirstUseMakesTheDemoBenchAndItsFolderAndLeavesOnlyTheDatabase) {
    std::string error;
    std::optional<Bench> bench = BenchStore(path()).load(error);
    ASSERT_TRUE(bench) << error;
    EXPECT_EQ(benchToJson(*bench), benchToJson(demoBench()));
    EXPECT_EQ(driver_test::fileText(path()).substr(0, 16), std::string("SQLite format 3\0", 16));
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"bench.db"})) << "no lock file, no temporary, no log left";
}

TEST_F(DriverBenchStore, AnUpdateEditsTheBenchAsItIsNowAndARefusedOneWritesNothing) {
    BenchStore store(path());
    ASSERT_EQ(store.update([](Bench &b) {
        b.reader.light = 3;
        return std::string();
    }),
              "");
    ASSERT_EQ(BenchStore(path()).update([](Bench &b) {
        b.cards[1].place = Place::Field;
        return std::string();
    }),
              "");
    std::string error;
    Bench now = *store.load(error);
    EXPECT_EQ(now.reader.light, 3) << "the second update kept the first";
    EXPECT_EQ(now.cards[1].place, Place::Field) << "the other connection's change is seen";
    std::string before = benchText();
    EXPECT_EQ(store.update([](Bench &b) {
        b.reader.light = 1;
        b.cards.clear();
        return std::string("no");
    }),
              "no");
    EXPECT_EQ(store.update([](Bench &b) {
        b.cards[20].place = b.cards[21].place = Place::Sam;
        return std::string();
    }),
              "two cards in the sam slot: demo-cpu and demo-sam (a slot holds one card)");
    EXPECT_EQ(benchText(), before);
}

TEST_F(DriverBenchStore, AJsonBenchOfEarlierVersionsIsTakenInOnceAndKeptBeside) {
    std::filesystem::create_directories(jsonBench().parent_path());
    json j = json::parse(benchToJson(demoBench()));
    j["cards"][0]["place"] = "shelf";
    j["cards"][1]["place"] = "field";
    j["cards"][1]["memory"][4] = "00112233445566778899AABBCCDDEEFF";
    j["reader"]["ports"] = json::array({3});
    j["cards"][2]["note"] = "kept in the drawer";
    std::string text = j.dump(2);
    driver_test::writeText(jsonBench(), text);

    EXPECT_EQ(json::parse(benchText()), j);
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"bench.db", "bench.json.imported"}));
    EXPECT_EQ(driver_test::fileText(m_folder / "sub" / "bench.json.imported"), text) << "kept as it was";
    // Once: a JSON bench put beside it later is not taken in again.
    driver_test::writeText(jsonBench(), benchToJson(demoBench()));
    EXPECT_EQ(json::parse(benchText()), j);
}

TEST_F(DriverBenchStore, AJsonBenchThatIsNoBenchMakesNothingAndStaysAsItIs) {
    std::filesystem::create_directories(jsonBench().parent_path());
    std::string demo = benchToJson(demoBench());
    for (std::string text : {std::string("{\"version\": 1"), demo.substr(0, 500),
                             "{\"note\": " + std::string(5000, '[') + std::string(5000, ']') + ", " + demo.substr(1)}) {
        driver_test::writeText(jsonBench(), text);
        std::string error;
        EXPECT_FALSE(BenchStore(path()).load(error));
        EXPECT_NE(error.find("the JSON bench " + jsonBench().string() + " is not valid"), std::string::npos) << error;
        EXPECT_EQ(driver_test::fileText(jsonBench()), text);
        EXPECT_EQ(folderEntries(), (std::vector<std::string>{"bench.json"})) << "no bench was made";
    }
}

TEST_F(DriverBenchStore, AFileThatIsNoBenchIsRefusedNeverWrittenAndResetKeepsItAside) {
    std::filesystem::create_directories(path().parent_path());
    std::string otherDatabase;
    {
        // An SQLite database of another program.
        BenchStore(m_folder / "other.db").load(otherDatabase);
        otherDatabase = driver_test::fileText(m_folder / "other.db");
        otherDatabase.replace(68, 4, std::string("\0\0\0\0", 4)); // its application id: not a bench's
    }
    std::string damaged = driver_test::fileText(m_folder / "other.db");
    damaged.replace(4096, 4096, std::string(4096, '\xA5')); // a page of the database overwritten
    struct Case {
        std::string text, says;
    };
    const Case cases[] = {
        {"not a database at all", "is not an SQLite database"},
        {benchToJson(demoBench()), "a JSON bench? `vorlix-bench load-bench FILE` reads one in"},
        {std::string("\x00\xff garbage", 10), "is not an SQLite database"},
        {otherDatabase, "is an SQLite database, but not a bench"},
        {damaged, "is damaged"},
    };
    for (const Case &c : cases) {
        std::filesystem::remove_all(path().parent_path());
        std::filesystem::create_directories(path().parent_path());
        driver_test::writeText(path(), c.text);
        BenchStore store(path());
        std::string error;
        EXPECT_FALSE(store.load(error)) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(store.update([](Bench &) { return std::string(); }), "");
        EXPECT_NE(BenchStore(path()).replace(demoBench()), "") << "only reset moves it aside";
        EXPECT_EQ(driver_test::fileText(path()), c.text) << c.says;
        std::filesystem::path aside;
        ASSERT_EQ(BenchStore(path()).reset(demoBench(), aside), "") << c.says;
        EXPECT_EQ(aside.parent_path(), path().parent_path());
        EXPECT_EQ(aside.filename().string().rfind("bench.db.damaged-", 0), 0u) << aside;
        EXPECT_EQ(driver_test::fileText(aside), c.text) << "kept as it was: " << c.says;
        EXPECT_EQ(benchText(), benchToJson(demoBench()));
    }
}

TEST_F(DriverBenchStore, AFolderWhereTheBenchShouldBeIsAnError) {
    std::filesystem::create_directories(path());
    std::string error;
    EXPECT_FALSE(BenchStore(path()).load(error));
    EXPECT_NE(error.find("is a folder, not a regular file"), std::string::npos) << error;
    std::filesystem::path aside;
    EXPECT_NE(BenchStore(path()).reset(demoBench(), aside), "");
    EXPECT_TRUE(std::filesystem::is_directory(path()));
}

} // namespace
