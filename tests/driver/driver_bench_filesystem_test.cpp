// The bench where the file system does not simply play along: a FIFO where
// the database should be, numbers out of range in a JSON bench, fields of a
// newer format, writes that fail on a sound bench, what programs leave
// beside the bench, a bench that is a symbolic link, and a bench this user
// may only read (its folder or the file itself read-only).
#include "DriverTestSupport.h"

#include "driver/src/air/TypeAFunctions.h"
#include "driver/src/bench/BenchStore.h"
#include "driver/src/bench/BenchJson.h"
#include "driver/tool/BenchTool.h"
#include "driver/src/cards/DemoBench.h"
#include "driver/src/bench/FileProblem.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <sstream>
#include <sys/stat.h>

namespace {

using namespace vorlix;
using nlohmann::json;

const uint8_t kTransportKey[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr uid_t kNobody = 65534;

class DriverBenchOnDisk : public ::testing::Test {
protected:
    DriverBenchOnDisk() { std::filesystem::create_directories(folder()); }
    std::filesystem::path folder() const { return m_folder / "benches"; }
    std::filesystem::path benchPath() const { return folder() / "bench.db"; }
    // The JSON bench of earlier versions beside it.
    std::filesystem::path jsonPath() const { return folder() / "bench.json"; }
    // What the bench holds, as dump-bench writes it.
    std::string benchText() {
        std::string error;
        std::optional<Bench> bench = BenchStore(benchPath()).load(error);
        EXPECT_TRUE(bench) << error;
        return bench ? benchToJson(*bench) : error;
    }
    void writeDemoBench() { ASSERT_EQ(BenchStore(benchPath()).replace(demoBench()), ""); }
    std::vector<std::string> entriesOf(const std::filesystem::path &where) const {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(where))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Runs vorlix-bench in this process; the exit status, then what it said
    // on stderr.
    std::string benchTool(std::vector<std::string> args) {
        std::ostringstream out, err;
        int status = BenchTool(benchPath(), out, err).run(args);
        return std::to_string(status) + " " + err.str();
    }

    driver_test::TempFolder m_folder;
};

// Runs `work` in another process that must not wait long: a call that
// blocks ends in the watchdog's signal, and the answer stays empty.
std::string withoutBlocking(const std::function<std::string()> &work) {
    return driver_test::OtherProcess([&work] {
               ::alarm(20);
               return work();
           })
        .answer();
}

TEST_F(DriverBenchOnDisk, AFifoWhereTheBenchShouldBeIsRefusedAtOnce) {
    ASSERT_EQ(::mkfifo(benchPath().c_str(), 0644), 0);
    std::filesystem::create_symlink(benchPath(), folder() / "link.db");
    std::string said = withoutBlocking([&] {
        std::string answer;
        for (std::filesystem::path path : {benchPath(), folder() / "link.db"}) {
            std::string error;
            answer += BenchStore(path).load(error) ? "loaded;" : error + ";";
            answer += BenchStore(path).update([](Bench &) { return std::string(); }) + ";";
        }
        answer += benchTool({"list"}) + ";";
        VirtualReader reader = driver_test::readerOn(benchPath());
        answer += "open " + std::to_string(code(reader.openPort(0, 14400)));
        return answer;
    });
    ASSERT_FALSE(said.empty()) << "a call waited on the FIFO";
    std::istringstream parts(said);
    std::vector<std::string> answers;
    for (std::string part; std::getline(parts, part, ';');) answers.push_back(part);
    ASSERT_EQ(answers.size(), 6u) << said;
    for (int i = 0; i < 5; ++i) {
        EXPECT_NE(answers[i].find("is a FIFO, not a regular file"), std::string::npos) << answers[i];
        EXPECT_EQ(answers[i].find("reset"), std::string::npos) << "a reset would destroy the FIFO: " << answers[i];
    }
    EXPECT_EQ(answers[4].rfind("1 ", 0), 0u) << answers[4];
    EXPECT_EQ(answers[5], "open " + std::to_string(code(Status::BenchError)));
    struct stat info {};
    ASSERT_EQ(::lstat(benchPath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the FIFO is left where it is";
}

TEST_F(DriverBenchOnDisk, EveryNumberOutsideItsRangeIsRefusedAndTheFileKept) {
    struct Case {
        const char *where;
        std::function<void(json &, json)> put;
        std::vector<json> outside;
    };
    const json huge = json(UINT64_MAX), justAboveSigned = json(uint64_t(INT64_MAX) + 1);
    const Case cases[] = {
        {"version", [](json &j, json v) { j["version"] = v; }, {0, 2, huge, justAboveSigned}},
        {"reader.ports", [](json &j, json v) { j["reader"]["ports"][3] = v; }, {-1, 256, huge, justAboveSigned}},
        {"reader.deviceNumber", [](json &j, json v) { j["reader"]["deviceNumber"] = v; },
         {-1, 65536, huge, justAboveSigned}},
        {"reader.clockOffsetSeconds", [](json &j, json v) { j["reader"]["clockOffsetSeconds"] = v; },
         {int64_t(-200LL * 366 * 24 * 3600 - 1), int64_t(200LL * 366 * 24 * 3600 + 1), huge, justAboveSigned,
          INT64_MIN}},
        {"reader.light", [](json &j, json v) { j["reader"]["light"] = v; }, {-1, 4, huge, justAboveSigned}},
    };
    for (const Case &c : cases)
        for (const json &value : c.outside) {
            json j = json::parse(benchToJson(demoBench()));
            c.put(j, value);
            std::string text = j.dump(2);
            driver_test::writeText(jsonPath(), text);
            std::string error;
            EXPECT_FALSE(BenchStore(benchPath()).load(error)) << c.where << " = " << value;
            EXPECT_NE(error.find(std::string(c.where) + ": " + value.dump() + " is outside"), std::string::npos)
                << error;
            EXPECT_NE(BenchStore(benchPath()).update([](Bench &) { return std::string(); }), "");
            EXPECT_EQ(driver_test::fileText(jsonPath()), text) << c.where << " = " << value;
            EXPECT_FALSE(std::filesystem::exists(benchPath())) << "nothing was made of it";
        }
}

TEST_F(DriverBenchOnDisk, FieldsANewerFormatAddedSurviveEveryWriter) {
    json j = json::parse(benchToJson(demoBench()));
    j["comment"] = "bench of the test rig";
    j["reader"]["serialPath"] = "/dev/ttyS0";
    j["cards"][0]["label"] = {{"colour", "blue"}, {"owner", "lab"}};
    j["cards"][1]["history"] = json::array({1, 2, 3});
    driver_test::writeText(jsonPath(), j.dump(2));
    auto unknownFieldsKept = [&](const char *after) {
        json now = json::parse(benchText());
        EXPECT_EQ(now["comment"], "bench of the test rig") << after;
        EXPECT_EQ(now["reader"]["serialPath"], "/dev/ttyS0") << after;
        EXPECT_EQ(now["cards"][0]["label"]["colour"], "blue") << after;
        EXPECT_EQ(now["cards"][1]["history"], json::array({1, 2, 3})) << after;
    };
    ASSERT_EQ(benchTool({"place", "demo-4k", "field"}), "0 ");
    EXPECT_EQ(json::parse(benchText())["cards"][1]["place"], "field");
    unknownFieldsKept("vorlix-bench place");
    ASSERT_EQ(benchTool({"create", "ultralight"}), "0 ");
    unknownFieldsKept("vorlix-bench create");

    VirtualReader reader = driver_test::readerOn(benchPath());
    driver_test::Entries<TypeAFunctions> typeA(reader);
    ASSERT_EQ(reader.openPort(0, 14400), Status::Ok);
    ASSERT_EQ(reader.setLight(0, 2), Status::Ok);
    unknownFieldsKept("a change of the reader's light");
    uint16_t atqa = 0;
    uint8_t uid[256], length = 0;
    ASSERT_EQ(typeA->request(0, 0x52, &atqa), Status::Ok);
    ASSERT_EQ(typeA->selectUltraLight(0, uid, &length), Status::Ok) << "the whole UID of one card";
    ASSERT_EQ(typeA->authenticate(0, 0x60, 4, kTransportKey), Status::Ok);
    std::vector<uint8_t> data(16, 0x42);
    ASSERT_EQ(typeA->write(0, 4, data.data()), Status::Ok);
    unknownFieldsKept("a block written");
}

TEST(DriverBenchHints, AFailedReadOrWriteSaysWhatToDoAndNeverToReset) {
    struct Case {
        int err;
        const char *says;
    };
    const Case cases[] = {
        {EACCES, "permissions"}, {EPERM, "permissions"}, {EROFS, "read-only"}, {ENOSPC, "disk is full"},
        {EDQUOT, "quota"},       {EIO, "disk"},          {EMFILE, "too many"}, {ENOENT, "missing"},
    };
    for (const Case &c : cases) {
        std::string said = fileProblem("write", "/b/bench.json", c.err);
        EXPECT_EQ(said.rfind("cannot write /b/bench.json: " + std::string(std::strerror(c.err)), 0), 0u) << said;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_EQ(said.find("reset"), std::string::npos) << said;
    }
    EXPECT_EQ(hintFor(EINVAL), "") << "no hint rather than a wrong one";
}

TEST_F(DriverBenchOnDisk, ProgramsLeaveNothingBesideTheBenchOnceTheyEnd) {
    // A person's files beside the bench are theirs.
    for (const char *kept : {"bench.db.backup", "bench.json.tmp-note.txt", "bench.db.lock"})
        driver_test::writeText(folder() / kept, "mine");
    {
        VirtualReader reader = driver_test::readerOn(benchPath());
        ASSERT_EQ(reader.openPort(0, 14400), Status::Ok);
        ASSERT_EQ(reader.setLight(0, 1), Status::Ok);
        ASSERT_EQ(benchTool({"place", "demo-ul", "field"}), "0 ");
    }
    EXPECT_EQ(entriesOf(folder()),
              (std::vector<std::string>{"bench.db", "bench.db.backup", "bench.db.lock", "bench.json.tmp-note.txt"}));
    for (const char *kept : {"bench.db.backup", "bench.json.tmp-note.txt", "bench.db.lock"})
        EXPECT_EQ(driver_test::fileText(folder() / kept), "mine");
}

TEST_F(DriverBenchOnDisk, ABenchThatIsALinkStaysOneWithOneLockWhateverThePath) {
    std::filesystem::path real = m_folder / "elsewhere" / "real.db";
    std::filesystem::create_directories(real.parent_path());
    ASSERT_EQ(BenchStore(real).replace(demoBench()), "");
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    std::filesystem::create_symlink("../elsewhere/real.db", benchPath());

    ASSERT_EQ(benchTool({"place", "demo-ul", "field"}), "0 ");
    {
        VirtualReader reader = driver_test::readerOn(benchPath());
        ASSERT_EQ(reader.openPort(0, 14400), Status::Ok);
        ASSERT_EQ(reader.setLight(0, 3), Status::Ok);
        VirtualReader byRealPath = driver_test::readerOn(real);
        EXPECT_EQ(byRealPath.openPort(0, 14400), Status::PortBusy) << "one bench, one port, whatever the path";
        EXPECT_EQ(byRealPath.openPort(1, 14400), Status::Ok);
    }
    EXPECT_TRUE(std::filesystem::is_symlink(benchPath()));
    EXPECT_EQ(std::filesystem::read_symlink(benchPath()), "../elsewhere/real.db");
    std::string error;
    std::optional<Bench> now = BenchStore(real).load(error);
    ASSERT_TRUE(now) << error;
    EXPECT_EQ(now->cardNamed("demo-ul")->place, Place::Field);
    EXPECT_EQ(now->reader.light, 3);
    struct stat info {};
    ASSERT_EQ(::stat(real.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(entriesOf(real.parent_path()), (std::vector<std::string>{"real.db"}));
}

// A bench this process may not write: its folder read-only, or the file
// itself. Root writes anywhere, so as root the work runs in a child that has
// become the unprivileged user "nobody"; the bench belongs to root either way.
struct ReadOnlyCase {
    const char *name;
    mode_t folderMode, fileMode;
};

class DriverReadOnlyBench : public DriverBenchOnDisk, public ::testing::WithParamInterface<ReadOnlyCase> {
protected:
    void SetUp() override {
        writeDemoBench();
        ASSERT_EQ(::chmod(m_folder.path().c_str(), 0755), 0);
        ASSERT_EQ(::chmod(benchPath().c_str(), GetParam().fileMode), 0);
        ASSERT_EQ(::chmod(folder().c_str(), GetParam().folderMode), 0);
    }
    void TearDown() override { ::chmod(folder().c_str(), 0755); }

    std::string withoutWriteAccess(const std::function<std::string()> &work) {
        return driver_test::OtherProcess([&work] {
                   if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
                       return std::string("cannot become nobody");
                   return work();
               })
            .answer();
    }
};

INSTANTIATE_TEST_SUITE_P(ReadOnly, DriverReadOnlyBench,
                         ::testing::Values(ReadOnlyCase{"Folder", 0555, 0644}, ReadOnlyCase{"File", 0777, 0444}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_P(DriverReadOnlyBench, ListShowAndAReadingProgramWork) {
    std::string said = withoutWriteAccess([&] {
        std::string answer = benchTool({"list"}) + "|" + benchTool({"show", "demo-1k"}) + "|";
        VirtualReader reader = driver_test::readerOn(benchPath());
        driver_test::Entries<TypeAFunctions> typeA(reader);
        uint16_t atqa = 0;
        uint8_t serial[256] = {}, length = 0, sak = 0, data[256] = {};
        Status s = reader.openPort(0, 14400);
        if (s == Status::Ok) s = typeA->request(0, 0x52, &atqa);
        if (s == Status::Ok) s = typeA->anticollision(0, 4, serial, &length);
        if (s == Status::Ok) s = typeA->select(0, serial, 4, &sak);
        if (s == Status::Ok) s = typeA->authenticate(0, 0x60, 3, kTransportKey);
        if (s == Status::Ok) s = typeA->read(0, 3, data, &length);
        return answer + "read " + std::to_string(code(s)) + " " + toHex(data, 16);
    });
    EXPECT_EQ(said, "0 |0 |read 0 000000000000FF078069FFFFFFFFFFFF")
        << "the trailer reads back with its key A hidden, as a card answers";
}

TEST_P(DriverReadOnlyBench, WritesFailWithAClearStatusChangeNothingAndNeverHintAtReset) {
    std::string before = benchText();
    std::string said = withoutWriteAccess([&] {
        std::string answer = benchTool({"place", "demo-4k", "field"}) + "|";
        VirtualReader reader = driver_test::readerOn(benchPath());
        driver_test::Entries<TypeAFunctions> typeA(reader);
        driver_test::CapturedStderr err;
        Status opened = reader.openPort(0, 14400);
        Status lit = reader.setLight(0, 2);
        uint16_t atqa = 0;
        uint8_t serial[256] = {}, length = 0, sak = 0, data[256] = {};
        std::vector<uint8_t> block(16, 0x5A);
        Status s = typeA->request(0, 0x52, &atqa);
        if (s == Status::Ok) s = typeA->anticollision(0, 4, serial, &length);
        if (s == Status::Ok) s = typeA->select(0, serial, 4, &sak);
        if (s == Status::Ok) s = typeA->authenticate(0, 0x60, 4, kTransportKey);
        // Through command(), as the entry point: the status says what its end found.
        Status written = s == Status::Ok ? reader.command([&] { return typeA->write(0, 4, block.data()); }) : s;
        if (s == Status::Ok) s = typeA->read(0, 4, data, &length);
        return answer + std::to_string(code(opened)) + " " + std::to_string(code(lit)) + " " +
               std::to_string(code(written)) + " " + toHex(data, 16) + " " + err.text();
    });
    std::string toolSaid = said.substr(0, said.find('|'));
    std::string readerSaid = said.substr(said.find('|') + 1);
    EXPECT_EQ(toolSaid.rfind("1 vorlix-bench: the bench " + benchPath().string() + " may not be written by this user", 0),
              0u)
        << toolSaid;
    EXPECT_EQ(toolSaid.find("reset"), std::string::npos) << toolSaid;
    std::string readOnly = std::to_string(code(Status::BenchReadOnly));
    EXPECT_EQ(readerSaid.rfind("0 " + readOnly + " " + readOnly + " 00000000000000000000000000000000 vorlix: the bench ", 0),
              0u)
        << "the block keeps what the bench holds: " << readerSaid;
    EXPECT_NE(readerSaid.find("may not be written by this user"), std::string::npos) << readerSaid;
    EXPECT_EQ(readerSaid.find("reset"), std::string::npos) << readerSaid;
    EXPECT_EQ(benchText(), before);
}

} // namespace
