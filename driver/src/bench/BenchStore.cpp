#include "driver/src/bench/BenchStore.h"

#include "driver/src/bench/BenchJson.h"
#include "driver/src/bench/BenchLocation.h"
#include "driver/src/cards/DemoBench.h"
#include "driver/src/bench/FileProblem.h"
#include "driver/src/common/Hex.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlix {

namespace {

// "VBNC" in the header's application id marks a database as a bench.
constexpr int64_t kApplicationId = 0x56424E43;
constexpr int64_t kSchemaVersion = 1;
// Far above any real JSON bench (10,000 Classic 1K cards are some 30 MB of text).
constexpr off_t kMaxJsonBenchSize = 256 << 20;

constexpr const char *kSchema = R"sql(
CREATE TABLE reader (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    model TEXT NOT NULL,
    device_number INTEGER NOT NULL,
    clock_offset INTEGER NOT NULL,
    antenna INTEGER NOT NULL,
    light INTEGER NOT NULL,
    extra TEXT NOT NULL DEFAULT '',
    bench_extra TEXT NOT NULL DEFAULT '');
CREATE TABLE ports (port INTEGER PRIMARY KEY);
CREATE TABLE cards (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    type TEXT NOT NULL,
    uid BLOB NOT NULL UNIQUE,
    place TEXT NOT NULL,
    memory BLOB NOT NULL,
    extra TEXT NOT NULL DEFAULT '');
CREATE INDEX cards_on_reader ON cards (place) WHERE place <> 'shelf';
PRAGMA application_id = 1447185987;
PRAGMA user_version = 1;
)sql";
static_assert(kApplicationId == 1447185987 && kSchemaVersion == 1, "the schema text says the same");

constexpr const char *kAllCards = "SELECT name, type, uid, place, memory, extra FROM cards ORDER BY id";
constexpr const char *kCardsOnReader =
    "SELECT name, type, uid, place, memory, extra FROM cards WHERE place <> 'shelf' ORDER BY id";

std::string kindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::string notRegular(const std::filesystem::path &path, mode_t mode, const std::string &what) {
    return "the " + what + " " + path.string() + " is " + kindOf(mode) +
           ", not a regular file (move it away, or name another bench in VORLIX_BENCH)";
}

// The first bytes of every SQLite database.
bool startsAsDatabase(const std::filesystem::path &path, bool &json) {
    std::ifstream in(path, std::ios::binary);
    char header[16] = {};
    in.read(header, sizeof header);
    json = in.gcount() > 0 && (header[0] == '{' || header[0] == ' ' || header[0] == '\n');
    return in.gcount() == sizeof header && std::memcmp(header, "SQLite format 3", 16) == 0;
}

bool isDamage(int code) {
    int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The card of a row; a row that breaks the bench's rules (a person may
// edit the database by hand) names what is wrong.
std::optional<CardRecord> cardOfRow(const Statement &row, std::string &why) {
    CardRecord card;
    card.name = row.text(0);
    std::optional<CardType> type = cardTypeNamed(row.text(1));
    std::optional<Place> place = placeNamed(row.text(3));
    const CardTypeInfo *info = type ? findCardType(*type) : nullptr;
    card.uid = row.blob(2);
    card.memory = row.blob(4);
    card.extra = row.text(5);
    if (!info) why = "unknown card type \"" + row.text(1) + "\"";
    else if (!place) why = "unknown place \"" + row.text(3) + "\"";
    else if (!placeFits(*place, info->contactless())) why = "a " + std::string(info->name) + " card cannot lie there";
    else if (card.uid.size() != info->uidSize) why = "its UID is not " + std::to_string(info->uidSize) + " bytes";
    else if (card.memory.size() != info->memorySize())
        why = "its memory is not the " + std::to_string(info->memorySize()) + " bytes of its type";
    if (!why.empty()) return std::nullopt;
    card.type = *type;
    card.place = *place;
    return card;
}

bool sameRow(const CardRecord &a, const CardRecord &b) {
    return a.type == b.type && a.uid == b.uid && a.place == b.place && a.memory == b.memory && a.extra == b.extra;
}

bool sameReader(const ReaderRecord &a, const ReaderRecord &b) {
    return a.model == b.model && a.deviceNumber == b.deviceNumber && a.clockOffsetSeconds == b.clockOffsetSeconds &&
           a.antennaOn == b.antennaOn && a.light == b.light && a.extra == b.extra;
}

// A name beside `path` that no file has yet: path + suffix, then with -2, -3 ...
std::filesystem::path freeNameBeside(const std::filesystem::path &path, const std::string &suffix) {
    std::filesystem::path candidate = path.string() + suffix;
    std::error_code ec;
    for (int n = 2; std::filesystem::symlink_status(candidate, ec).type() != std::filesystem::file_type::not_found; ++n)
        candidate = path.string() + suffix + "-" + std::to_string(n);
    return candidate;
}

std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &t);
    return text;
}

} // namespace

BenchStore::BenchStore(const std::filesystem::path &named, Missing missing)
    : m_named(benchDatabase(named)), m_missing(missing) {
    // One bench whatever path reaches it: links are followed to the file.
    std::error_code ec;
    m_path = std::filesystem::weakly_canonical(m_named, ec);
    if (ec) m_path = m_named;
    m_db.setPatience(std::chrono::seconds(5), [this] {
        if (m_waiting) m_waiting("waiting for the bench " + m_named.string() + ": another program is using it");
    });
}

void BenchStore::onWaiting(std::function<void(const std::string &)> notice) { m_waiting = std::move(notice); }

std::optional<std::pair<dev_t, ino_t>> BenchStore::identity() const {
    struct stat info {};
    if (::stat(m_path.c_str(), &info) != 0) return std::nullopt;
    return std::make_pair(info.st_dev, info.st_ino);
}

std::string BenchStore::open() { return openOr(nullptr); }

std::string BenchStore::openOr(const Bench *given) {
    if (m_db.isOpen()) return {};
    m_notABench = false;
    struct stat info {};
    if (::stat(m_path.c_str(), &info) != 0) {
        if (errno != ENOENT) return fileProblem("read the bench", m_named, errno);
        return make(given);
    }
    if (!S_ISREG(info.st_mode)) return notRegular(m_named, info.st_mode, "bench");
    // An empty file is what a program killed while making the bench leaves.
    if (info.st_size == 0) return make(given);
    return openExisting();
}

std::string BenchStore::openExisting() {
    bool looksLikeJson = false;
    if (!startsAsDatabase(m_path, looksLikeJson)) {
        if (::access(m_path.c_str(), R_OK) != 0) return fileProblem("read the bench", m_named, errno);
        m_notABench = true;
        return "the bench " + m_named.string() + " is not an SQLite database" +
               (looksLikeJson ? " (a JSON bench? `vorlix-bench load-bench FILE` reads one in)" : "") +
               "; it is left as it is (`vorlix-bench reset` moves it aside and starts with the demo set)";
    }
    // Writing needs the file and, for the write-ahead log beside it, the folder.
    std::filesystem::path folder = m_path.parent_path();
    bool writable = ::access(m_path.c_str(), W_OK) == 0 && ::access(folder.c_str(), W_OK | X_OK) == 0;
    int result = m_db.open(m_path, writable ? Database::Mode::ReadWrite : Database::Mode::ReadOnly);
    if (result != SQLITE_OK) return failed(result, "open");
    if (!writable) {
        // Reading a bench in WAL mode needs the log's index beside it; where
        // this user cannot make it, the file is read as it stands.
        if (int r = m_db.exec("SELECT 1 FROM sqlite_schema LIMIT 1"); r != SQLITE_OK && !isDamage(r)) {
            r = m_db.open(m_path, Database::Mode::Immutable);
            if (r != SQLITE_OK) return failed(r, "open");
        }
        return checkSchema();
    }
    if (int r = m_db.exec("PRAGMA journal_mode = WAL"); r != SQLITE_OK) return failed(r, "open");
    // A kill at any moment leaves the bench whole; the write-ahead log is
    // synced at each checkpoint, not at each command.
    m_db.exec("PRAGMA synchronous = NORMAL");
    return checkSchema();
}

std::string BenchStore::checkSchema() {
    Statement &id = m_db.statement("PRAGMA application_id");
    int64_t application = id.step() ? id.integer(0) : -1;
    int code = id.result();
    id.reset();
    if (code != SQLITE_ROW) return failed(code, "read");
    if (application == 0) {
        Statement &objects = m_db.statement("SELECT count(*) FROM sqlite_schema");
        int64_t count = objects.step() ? objects.integer(0) : -1;
        objects.reset();
        // A database with nothing in it yet: a program that was making it was killed.
        if (count == 0 && !m_db.readOnly()) return make(nullptr);
    }
    if (application != kApplicationId) {
        m_notABench = true;
        std::string path = m_named.string();
        m_db.close();
        return "the file " + path + " is an SQLite database, but not a bench; it is left as it is";
    }
    Statement &version = m_db.statement("PRAGMA user_version");
    int64_t schema = version.step() ? version.integer(0) : -1;
    version.reset();
    if (schema > kSchemaVersion) {
        m_db.close();
        return "the bench " + m_named.string() + " was made by a newer version of this driver";
    }
    Statement &seen = m_db.statement("PRAGMA data_version");
    m_seenVersion = seen.step() ? seen.integer(0) : -1;
    seen.reset();
    return {};
}

std::string BenchStore::make(const Bench *given) {
    if (m_missing == Missing::Refuse)
        return "the bench " + m_named.string() +
               " has gone since this program opened it; no new one is made behind your back "
               "(`vorlix-bench reset` makes one with the demo set)";
    Bench bench;
    std::filesystem::path imported;
    if (std::string error = firstContent(given, bench, imported); !error.empty()) return error;
    std::error_code ec;
    if (std::filesystem::path folder = m_path.parent_path(); !folder.empty())
        std::filesystem::create_directories(folder, ec);
    if (ec) return fileProblem("create the folder", m_path.parent_path(), ec.value());
    if (std::string error = setOrphansAside(); !error.empty()) return error;
    if (int r = m_db.open(m_path, Database::Mode::ReadWriteCreate); r != SQLITE_OK) return failed(r, "create");
    if (int r = m_db.exec("PRAGMA journal_mode = WAL"); r != SQLITE_OK) return failed(r, "create");
    m_db.exec("PRAGMA synchronous = NORMAL");
    if (std::string error = begin(Access::Write); !error.empty()) return error;
    // Another program starting at the same moment may have made it first.
    Statement &id = m_db.statement("PRAGMA application_id");
    bool madeAlready = id.step() && id.integer(0) == kApplicationId;
    id.reset();
    if (madeAlready) imported.clear();
    else if (std::string error = fill(bench); !error.empty()) return error;
    if (std::string error = commit(); !error.empty()) return error;
    if (!imported.empty()) keepImportedJson(imported);
    return checkSchema();
}

std::string BenchStore::firstContent(const Bench *given, Bench &bench, std::filesystem::path &imported) {
    if (given) {
        bench = *given;
        return {};
    }
    std::filesystem::path json = jsonBenchBeside(m_named);
    struct stat info {};
    if (::stat(json.c_str(), &info) != 0) {
        bench = demoBench();
        return {};
    }
    if (!S_ISREG(info.st_mode)) return notRegular(json, info.st_mode, "JSON bench");
    if (info.st_size > kMaxJsonBenchSize) return "the JSON bench " + json.string() + " is larger than 256 MiB";
    std::ifstream in(json, std::ios::binary);
    if (!in) return fileProblem("read the JSON bench", json, errno);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string reason;
    std::optional<Bench> read = benchFromJson(text, reason);
    if (!read)
        return "the JSON bench " + json.string() + " is not valid: " + reason +
               "; no bench was made of it (mend it, or move it away to start with the demo set)";
    bench = std::move(*read);
    imported = json;
    return {};
}

void BenchStore::keepImportedJson(const std::filesystem::path &json) {
    // Kept, under a name that says the database holds it now.
    std::filesystem::path kept = freeNameBeside(json, ".imported");
    if (::rename(json.c_str(), kept.c_str()) != 0 && m_waiting)
        m_waiting(fileProblem("rename the imported JSON bench", json, errno));
}

std::string BenchStore::fill(const Bench &bench) {
    if (int r = m_db.exec(kSchema); r != SQLITE_OK) return failed(r, "create");
    return writeAll(bench);
}

std::string BenchStore::begin(Access access) {
    bool write = access == Access::Write && !m_db.readOnly();
    if (int r = m_db.exec(write ? "BEGIN IMMEDIATE" : "BEGIN"); r != SQLITE_OK) return problem(r, "lock");
    m_inTransaction = true;
    return {};
}

std::string BenchStore::commit() {
    if (!m_inTransaction) return {};
    int r = m_db.exec("COMMIT");
    if (r == SQLITE_OK) {
        m_inTransaction = false;
        return {};
    }
    std::string error = problem(r, "write");
    rollback();
    return error;
}

void BenchStore::rollback() {
    if (m_inTransaction) m_db.exec("ROLLBACK");
    m_inTransaction = false;
}

std::string BenchStore::failed(int code, const std::string &action) {
    std::string error = problem(code, action);
    rollback();
    return error;
}

std::string BenchStore::problem(int code, const std::string &action) {
    int primary = code & 0xFF;
    std::string path = m_named.string();
    if (primary == SQLITE_BUSY)
        return "the bench " + path + " stayed busy for 5 s: another program holds it; try again";
    if (primary == SQLITE_READONLY) return readOnlyProblem();
    if (isDamage(code)) {
        m_notABench = true;
        return "the bench " + path + " is damaged (" + m_db.message() +
               "); it is left as it is (`vorlix-bench reset` moves it aside and starts with the demo set)";
    }
    if (primary == SQLITE_FULL) return "cannot " + action + " the bench " + path + ": the disk is full";
    if (primary == SQLITE_CANTOPEN || primary == SQLITE_PERM || primary == SQLITE_AUTH)
        return "cannot " + action + " the bench " + path + ": " + m_db.message() +
               " (check the permissions of the bench and its folder)";
    return "cannot " + action + " the bench " + path + ": " + m_db.message();
}

std::string BenchStore::readOnlyProblem() const {
    return "the bench " + m_named.string() + " may not be written by this user: it is only read, and nothing was changed";
}

std::optional<Bench> BenchStore::load(std::string &error) {
    if (error = open(); !error.empty()) return std::nullopt;
    if (error = begin(Access::Read); !error.empty()) return std::nullopt;
    Bench bench;
    error = readAll(bench);
    rollback(); // nothing to keep: a read
    if (!error.empty()) return std::nullopt;
    return bench;
}

std::string BenchStore::update(const std::function<std::string(Bench &)> &change) {
    if (std::string error = open(); !error.empty()) return error;
    if (m_db.readOnly()) return readOnlyProblem();
    if (std::string error = begin(Access::Write); !error.empty()) return error;
    Bench before;
    if (std::string error = readAll(before); !error.empty()) {
        rollback();
        return error;
    }
    Bench after = before;
    std::string error = change(after);
    if (error.empty()) error = after.placementProblem();
    if (error.empty()) error = writeChanges(before, after);
    if (!error.empty()) {
        rollback();
        return error;
    }
    return commit();
}

std::string BenchStore::replace(const Bench &bench) {
    if (std::string error = bench.placementProblem(); !error.empty()) return error;
    // A missing bench is made of this one, not of a JSON bench beside it.
    if (std::string error = openOr(&bench); !error.empty()) return error;
    if (m_db.readOnly()) return readOnlyProblem();
    if (std::string error = begin(Access::Write); !error.empty()) return error;
    // A damaged bench is never written over, not even whole.
    if (std::string error = checkIntegrity(); !error.empty()) {
        rollback();
        return error;
    }
    if (std::string error = writeAll(bench); !error.empty()) {
        rollback();
        return error;
    }
    return commit();
}

std::string BenchStore::reset(const Bench &bench, std::filesystem::path &movedAside) {
    std::string error = replace(bench);
    if (error.empty() || !m_notABench) return error;
    m_db.close();
    if (error = moveAside(movedAside); !error.empty()) return error;
    if (error = make(&bench); !error.empty()) return error;
    return {};
}

std::string BenchStore::moveAside(std::filesystem::path &movedAside) {
    movedAside = freeNameBeside(m_path, ".damaged-" + timeStamp());
    if (::rename(m_path.c_str(), movedAside.c_str()) != 0) return fileProblem("move aside", m_named, errno);
    // Its write-ahead log goes with it: it belongs to that file alone.
    for (const char *part : {"-wal", "-shm"}) {
        std::filesystem::path from = m_path.string() + part, to = movedAside.string() + part;
        if (::rename(from.c_str(), to.c_str()) != 0 && errno != ENOENT)
            return fileProblem("move aside", from, errno);
    }
    return {};
}

std::string BenchStore::checkIntegrity() {
    Statement &check = m_db.statement("PRAGMA quick_check(1)");
    std::string verdict = check.step() ? check.text(0) : std::string();
    int code = check.result();
    check.reset();
    if (code != SQLITE_ROW) return problem(code, "check");
    if (verdict == "ok") return {};
    m_notABench = true;
    return "the bench " + m_named.string() + " is damaged (" + verdict +
           "); it is left as it is (`vorlix-bench reset` moves it aside and starts with the demo set)";
}

std::string BenchStore::setOrphansAside() {
    // The write-ahead log of a bench that was removed while a program had it
    // open: a new database must never take its pages for its own.
    if (std::filesystem::exists(m_path)) return {};
    for (const char *part : {"-wal", "-shm"}) {
        std::filesystem::path orphan = m_path.string() + part;
        if (::access(orphan.c_str(), F_OK) != 0) continue;
        std::filesystem::path aside = freeNameBeside(orphan, ".orphaned-" + timeStamp());
        if (::rename(orphan.c_str(), aside.c_str()) != 0) return fileProblem("move aside", orphan, errno);
    }
    return {};
}

std::string BenchStore::readAll(Bench &bench) {
    if (std::string error = readReader(bench.reader); !error.empty()) return error;
    Statement &extra = m_db.statement("SELECT bench_extra FROM reader");
    bench.extra = extra.step() ? extra.text(0) : std::string();
    extra.reset();
    return cardsWhere(kAllCards, bench.cards);
}

std::string BenchStore::readReader(ReaderRecord &reader) {
    Statement &row = m_db.statement("SELECT model, device_number, clock_offset, antenna, light, extra FROM reader");
    bool found = row.step();
    int code = row.result();
    if (found) {
        reader.model = row.text(0);
        reader.deviceNumber = static_cast<uint16_t>(row.integer(1));
        reader.clockOffsetSeconds = row.integer(2);
        reader.antennaOn = row.integer(3) != 0;
        reader.light = static_cast<uint8_t>(row.integer(4) & 3);
        reader.extra = row.text(5);
    }
    row.reset();
    if (!found) return code == SQLITE_DONE ? "the bench " + m_named.string() + " holds no reader" : problem(code, "read");
    Statement &ports = m_db.statement("SELECT port FROM ports ORDER BY port");
    reader.ports.clear();
    while (ports.step()) reader.ports.push_back(static_cast<int>(ports.integer(0)));
    code = ports.result();
    ports.reset();
    return code == SQLITE_DONE ? std::string() : problem(code, "read");
}

std::string BenchStore::cardsOnReader(std::vector<CardRecord> &cards) { return cardsWhere(kCardsOnReader, cards); }

std::string BenchStore::cardsWhere(const char *sql, std::vector<CardRecord> &cards) {
    cards.clear();
    Statement &rows = m_db.statement(sql);
    std::string why;
    while (rows.step()) {
        std::optional<CardRecord> card = cardOfRow(rows, why);
        if (!card) {
            std::string name = rows.text(0);
            rows.reset();
            return "the bench " + m_named.string() + " holds a card it cannot use: " + name + ": " + why;
        }
        cards.push_back(std::move(*card));
    }
    int code = rows.result();
    rows.reset();
    return code == SQLITE_DONE ? std::string() : problem(code, "read");
}

std::string BenchStore::writeAll(const Bench &bench) {
    if (int r = m_db.exec("DELETE FROM cards; DELETE FROM ports; DELETE FROM reader"); r != SQLITE_OK)
        return problem(r, "write");
    Statement &reader = m_db.statement(
        "INSERT INTO reader (id, model, device_number, clock_offset, antenna, light, extra, bench_extra) "
        "VALUES (1, ?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    const ReaderRecord &r = bench.reader;
    reader.bind(1, r.model).bind(2, r.deviceNumber).bind(3, r.clockOffsetSeconds).bind(4, int64_t(r.antennaOn));
    reader.bind(5, int64_t(r.light)).bind(6, r.extra).bind(7, bench.extra);
    if (int code = reader.run(); code != SQLITE_OK) return problem(code, "write");
    if (std::string error = writePorts(r.ports); !error.empty()) return error;
    for (const CardRecord &card : bench.cards)
        if (std::string error = insertCard(card); !error.empty()) return error;
    return {};
}

std::string BenchStore::insertCard(const CardRecord &card) {
    Statement &insert =
        m_db.statement("INSERT INTO cards (name, type, uid, place, memory, extra) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    insert.bind(1, card.name).bind(2, card.type.name()).bind(3, card.uid).bind(4, placeName(card.place));
    insert.bind(5, card.memory).bind(6, card.extra);
    int code = insert.run();
    if ((code & 0xFF) == SQLITE_CONSTRAINT)
        return "the card " + card.name + " (UID " + toHex(card.uid) + ") is on the bench already";
    return code == SQLITE_OK ? std::string() : problem(code, "write");
}

std::string BenchStore::writePorts(const std::vector<int> &ports) {
    if (int r = m_db.exec("DELETE FROM ports"); r != SQLITE_OK) return problem(r, "write");
    Statement &insert = m_db.statement("INSERT OR IGNORE INTO ports (port) VALUES (?1)");
    for (int port : ports)
        if (int code = insert.bind(1, port).run(); code != SQLITE_OK) return problem(code, "write");
    return {};
}

std::string BenchStore::writeReader(const ReaderRecord &reader, const std::string &benchExtra) {
    Statement &update = m_db.statement("UPDATE reader SET model = ?1, device_number = ?2, clock_offset = ?3, "
                                       "antenna = ?4, light = ?5, extra = ?6, bench_extra = ?7");
    update.bind(1, reader.model).bind(2, reader.deviceNumber).bind(3, reader.clockOffsetSeconds);
    update.bind(4, int64_t(reader.antennaOn)).bind(5, int64_t(reader.light)).bind(6, reader.extra).bind(7, benchExtra);
    int code = update.run();
    return code == SQLITE_OK ? std::string() : problem(code, "write");
}

std::string BenchStore::writeChanges(const Bench &before, const Bench &after) {
    if (!sameReader(before.reader, after.reader) || before.extra != after.extra)
        if (std::string error = writeReader(after.reader, after.extra); !error.empty()) return error;
    if (before.reader.ports != after.reader.ports)
        if (std::string error = writePorts(after.reader.ports); !error.empty()) return error;
    std::map<std::string, const CardRecord *> was, is;
    for (const CardRecord &card : before.cards) was[card.name] = &card;
    for (const CardRecord &card : after.cards) is[card.name] = &card;
    // Cards that went first, so that a new card may take a UID one of them had.
    Statement &remove = m_db.statement("DELETE FROM cards WHERE name = ?1");
    for (const auto &[name, card] : was)
        if (!is.count(name))
            if (int code = remove.bind(1, name).run(); code != SQLITE_OK) return problem(code, "write");
    Statement &change =
        m_db.statement("UPDATE cards SET type = ?2, uid = ?3, place = ?4, memory = ?5, extra = ?6 WHERE name = ?1");
    for (const CardRecord &card : after.cards) {
        auto old = was.find(card.name);
        if (old == was.end()) {
            if (std::string error = insertCard(card); !error.empty()) return error;
        } else if (!sameRow(*old->second, card)) {
            change.bind(1, card.name).bind(2, card.type.name()).bind(3, card.uid).bind(4, placeName(card.place));
            change.bind(5, card.memory).bind(6, card.extra);
            if (int code = change.run(); code != SQLITE_OK) return problem(code, "write");
        }
    }
    return {};
}

bool BenchStore::changedByOthers() {
    int64_t version = m_db.dataVersion();
    bool changed = version != m_seenVersion;
    m_seenVersion = version;
    return changed;
}

bool BenchStore::hasMoved() { return m_db.hasMoved(); }

std::string BenchStore::saveMemory(const CardRecord &card) {
    if (m_db.readOnly()) return readOnlyProblem();
    Statement &update = m_db.statement("UPDATE cards SET memory = ?1 WHERE name = ?2");
    int code = update.bind(1, card.memory).bind(2, card.name).run();
    return code == SQLITE_OK ? std::string() : problem(code, "write");
}

std::string BenchStore::saveReaderState(const ReaderRecord &reader) {
    if (m_db.readOnly()) return readOnlyProblem();
    Statement &update =
        m_db.statement("UPDATE reader SET device_number = ?1, clock_offset = ?2, antenna = ?3, light = ?4");
    update.bind(1, reader.deviceNumber).bind(2, reader.clockOffsetSeconds).bind(3, int64_t(reader.antennaOn));
    int code = update.bind(4, int64_t(reader.light)).run();
    return code == SQLITE_OK ? std::string() : problem(code, "write");
}

} // namespace vorlix
