// The bench file: where it lies, its format and what is refused as not a
// bench, first use, atomic writes, and a malformed file left as it is.
#include "DriverTestSupport.h"

#include "driver/src/bench/BenchFile.h"
#include "driver/src/bench/BenchJson.h"
#include "driver/src/bench/BenchLocation.h"
#include "driver/src/bench/DemoBench.h"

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
        {"/x/mine.json", "/data", "/home/u", "/x/mine.json"},
        {nullptr, "/data", "/home/u", "/data/vorlix/bench.json"},
        {"", "/data", "/home/u", "/data/vorlix/bench.json"},
        {nullptr, nullptr, "/home/u", "/home/u/.local/share/vorlix/bench.json"},
        {nullptr, "relative/data", "/home/u", "/home/u/.local/share/vorlix/bench.json"},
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

TEST(DriverBenchJson, TheDemoBenchSurvivesARoundTrip) {
    std::string text = benchToJson(demoBench());
    std::string error;
    std::optional<Bench> back = benchFromJson(text, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(benchToJson(*back), text);
    ASSERT_EQ(back->cards.size(), 20u)
        << "Classic 1K and 4K, UltraLight, SHC1102, the four ISO 15693 labels, AT88RF020, SR176, SRIX4K, TRH1064, "
           "seven AT24C cards and an AT88SC1608";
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
    for (const char *text : {"", "not json", "[]", "{}", "{\"version\": 1}"}) {
        std::string error;
        EXPECT_FALSE(benchFromJson(text, error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

class DriverBenchFile : public ::testing::Test {
protected:
    std::filesystem::path path() const { return m_folder / "sub" / "bench.json"; }
    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(path().parent_path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    driver_test::TempFolder m_folder;
};

TEST_F(DriverBenchFile, TheFirstUseCreatesTheDemoBenchAndItsFolder) {
    std::string error;
    std::optional<Bench> bench = BenchFile(path()).load(error);
    ASSERT_TRUE(bench) << error;
    EXPECT_EQ(benchToJson(*bench), benchToJson(demoBench()));
    EXPECT_EQ(driver_test::fileText(path()), benchToJson(demoBench()));
}

TEST_F(DriverBenchFile, AnUpdateEditsWhatTheFileHoldsAndLeavesNoTemporaryFile) {
    BenchFile file(path());
    ASSERT_EQ(file.update([](Bench &b) {
        b.reader.light = 3;
        return std::string();
    }),
              "");
    ASSERT_EQ(file.update([](Bench &b) {
        b.cards[1].place = Place::Field;
        return std::string();
    }),
              "");
    std::string error;
    Bench now = *file.load(error);
    EXPECT_EQ(now.reader.light, 3) << "the second update kept the first";
    EXPECT_EQ(now.cards[1].place, Place::Field);
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"bench.json", "bench.json.lock"}));
}

TEST_F(DriverBenchFile, ARefusedUpdateWritesNothing) {
    BenchFile file(path());
    std::string error;
    ASSERT_TRUE(file.load(error));
    std::string before = driver_test::fileText(path());
    EXPECT_EQ(file.update([](Bench &b) {
        b.reader.light = 3;
        return std::string("no");
    }),
              "no");
    EXPECT_EQ(driver_test::fileText(path()), before);
}

TEST_F(DriverBenchFile, AMalformedFileIsRefusedAndNeverWrittenOverButByReplace) {
    std::filesystem::create_directories(path().parent_path());
    for (std::string text : {std::string(), std::string("{\"version\": 1"), benchToJson(demoBench()).substr(0, 500),
                             std::string("\x00\xff garbage", 10)}) {
        driver_test::writeText(path(), text);
        BenchFile file(path());
        std::string error;
        EXPECT_FALSE(file.load(error));
        EXPECT_NE(error.find("not valid"), std::string::npos) << error;
        EXPECT_NE(file.update([](Bench &) { return std::string(); }), "");
        EXPECT_EQ(driver_test::fileText(path()), text);
        ASSERT_EQ(file.replace(demoBench()), "");
        EXPECT_TRUE(file.load(error)) << error;
    }
}

TEST_F(DriverBenchFile, AnUnreadableFileIsAnError) {
    std::filesystem::create_directories(path());   // a folder where the file should be
    std::string error;
    EXPECT_FALSE(BenchFile(path()).load(error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::filesystem::is_directory(path()));
}

} // namespace
