#include "driver/tool/BenchTool.h"

#include "driver/src/bench/BenchJson.h"
#include "driver/src/bench/FileProblem.h"
#include "driver/tool/ImageCommands.h"
#include "driver/tool/PcscTool.h"
#include "driver/tool/ToolFiles.h"
#include "driver/src/cards/BlankCard.h"
#include "driver/src/cards/DemoBench.h"
#include "driver/src/common/Hex.h"

#include <algorithm>
#include <limits>
#include <iterator>
#include <iomanip>
#include <set>

namespace vorlix {

namespace {

std::string joined(const std::vector<int> &numbers) {
    std::string text;
    for (int n : numbers) text += (text.empty() ? "" : ", ") + std::to_string(n);
    return text.empty() ? "none" : text;
}

std::string portsSentence(const std::vector<int> &ports) {
    if (ports.empty()) return "The reader answers on no port.";
    return "The reader answers on ports " + joined(ports) + ".";
}

// A port number as the bench takes it: decimal digits only, 0..255.
std::optional<int> portNumber(const std::string &word) {
    if (word.empty() || word.size() > 3 || word.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    int port = std::stoi(word);
    return port <= 255 ? std::optional<int>(port) : std::nullopt;
}

std::string typeNames() {
    std::string text;
    for (const CardTypeInfo &info : allCardTypes()) text += (text.empty() ? "" : ", ") + std::string(info.name);
    return text;
}

std::string typeList() {
    std::string text;
    for (const CardTypeInfo &info : allCardTypes()) {
        std::string name(info.name);
        name.resize(std::max<size_t>(name.size() + 2, 14), ' ');
        text += "  " + name + std::string(info.summary) + "\n";
    }
    return text;
}

// A line of the help's list of commands: the synopsis in a column of its
// own, the text beside it, and the text's further lines under its first.
void commandLines(std::ostream &to, const std::string &synopsis, const std::string &help) {
    constexpr size_t kColumn = 21;
    std::string indent(2 + kColumn, ' ');
    to << "  " << synopsis << std::string(std::max<size_t>(kColumn - std::min(kColumn, synopsis.size()), 1), ' ');
    for (size_t from = 0;;) {
        size_t end = help.find('\n', from);
        to << help.substr(from, end - from) << "\n";
        if (end == std::string::npos) break;
        to << indent;
        from = end + 1;
    }
}

// Why the card cannot lie there.
std::string wrongPlace(const CardTypeInfo &info) {
    std::string name(info.name);
    if (info.contactless()) return name + " is a contactless card: it goes in the field or on the shelf";
    return name + " is a contact card: it goes in the contact or SAM slot or on the shelf";
}

} // namespace

BenchTool::BenchTool(std::filesystem::path benchPath, std::ostream &out, std::ostream &err)
    : m_store(benchPath), m_out(out), m_err(err) {
    m_store.onWaiting([this](const std::string &notice) { m_err << "vorlix-bench: " << notice << std::endl; });
}

const std::vector<BenchTool::Command> &BenchTool::commands() {
    static const std::vector<Command> table = {
        {"list", 0, 0, "list", "the cards and where they lie (the default)",
         [](BenchTool &tool, const Operands &) { return tool.list(); }},
        {"show", 1, 1, "show CARD", "a card's memory in hex",
         [](BenchTool &tool, const Operands &o) { return tool.show(o[0]); }},
        {"place", 2, 2, "place CARD PLACE", "put a card in the field, contact slot or SAM slot, or on the shelf",
         [](BenchTool &tool, const Operands &o) { return tool.place(o[0], o[1]); }},
        {"remove", 1, 1, "remove CARD", "take a card off the reader, back onto the shelf",
         [](BenchTool &tool, const Operands &o) { return tool.place(o[0], "shelf"); }},
        {"create", 1, 2, "create TYPE [PLACE]", "a blank card with a fresh UID, on the shelf unless PLACE says",
         [](BenchTool &tool, const Operands &o) { return tool.create(o[0], o.size() == 2 ? o[1] : "shelf"); }},
        {"ports", 0, kAnyNumber, "ports [PORT...|none]",
         "the serial ports the reader answers on: show them, or set\n"
         "them (0..255); none leaves every port with nothing attached",
         [](BenchTool &tool, const Operands &o) { return tool.ports(o); }},
        {"reset", 0, 0, "reset",
         "replace the whole bench with the demo set (a file in its place\n"
         "that is no bench is kept aside under a name of its own)",
         [](BenchTool &tool, const Operands &) { return tool.reset(); }},
        {"dump-bench", 1, 1, "dump-bench FILE", "write the bench as JSON into FILE, a new file (- is the output)",
         [](BenchTool &tool, const Operands &o) { return tool.dumpBench(o[0]); }},
        {"load-bench", 1, 1, "load-bench FILE", "replace the whole bench with the JSON bench in FILE",
         [](BenchTool &tool, const Operands &o) { return tool.loadBench(o[0]); }},
        {"import", 1, 6, "import FILE [--type TYPE] [--name NAME] [PLACE]",
         "a card made from a card image (.bin .mfd .dump .eml .mct\n"
         ".json); the type is the file's, else TYPE; the UID the image's",
         [](BenchTool &tool, const Operands &o) { return tool.image("import", o); }},
        {"export", 2, 2, "export CARD FILE", "a card's memory as an image, in the format FILE's name ends in",
         [](BenchTool &tool, const Operands &o) { return tool.image("export", o); }},
        {"serve", 0, 3, "serve [PLACE] [--vpcd HOST:PORT]",
         "present the card lying in PLACE (field, contact or sam;\n"
         "field unless given) to the PC/SC service through the vpcd\n"
         "reader at HOST:PORT (127.0.0.1:35963, its first slot; 35964\n"
         "is the second) until stopped (Ctrl-C); the reader's\n"
         "highest free port is held meanwhile",
         [](BenchTool &tool, const Operands &o) { return serveCards(tool.m_store.path(), o, tool.m_out, tool.m_err); }},
        {"readers", 0, 0, "readers", "the PC/SC readers and the ATR of the card in each",
         [](BenchTool &tool, const Operands &) { return listPcscReaders(tool.m_out, tool.m_err); }},
    };
    return table;
}

int BenchTool::image(const std::string &command, const Operands &operands) {
    std::vector<std::string> args{command};
    args.insert(args.end(), operands.begin(), operands.end());
    return runImageCommand(m_store, args, m_out, m_err);
}

void BenchTool::printUsage(std::ostream &to) {
    to << "Usage: vorlix-bench [COMMAND]\n"
          "The bench of the virtual reader: the reader and the cards that lie on it.\n"
          "\n"
          "Commands:\n";
    for (const Command &command : commands()) commandLines(to, command.synopsis, command.help);
    commandLines(to, "--help", "this text");
    to << "\n"
          "CARD is a card's name or its UID in hex. PLACE is field, contact, sam or shelf.\n"
          "TYPE is one of:\n"
       << typeList()
       << "\n"
          "The bench is the SQLite database $VORLIX_BENCH (a name ending in .json means\n"
          "the .db beside it), else $XDG_DATA_HOME/vorlix/bench.db, else\n"
          "~/.local/share/vorlix/bench.db. Its first use takes in the JSON bench of\n"
          "earlier versions beside it (bench.json, then kept as bench.json.imported), or\n"
          "else makes the demo set. A program on the virtual reader sees a card laid on\n"
          "or taken off at its next command; a card laid on answers once activated.\n";
}

bool BenchTool::asksForHelp(const std::vector<std::string> &args) {
    return args.size() == 1 && (args[0] == "--help" || args[0] == "-h" || args[0] == "help");
}

int BenchTool::run(const std::vector<std::string> &args) {
    if (asksForHelp(args)) {
        printUsage(m_out);
        return kDone;
    }
    std::string word = args.empty() ? "list" : args[0];
    Operands operands = args.empty() ? Operands{} : Operands(args.begin() + 1, args.end());
    for (const Command &command : commands())
        if (word == command.word && operands.size() >= command.fewest && operands.size() <= command.most)
            return command.run(*this, operands);
    printUsage(m_err);
    return kUsage;
}

int BenchTool::list() {
    std::string error;
    std::optional<Bench> bench = m_store.load(error);
    if (!bench) return benchError(error);
    m_out << "Bench: " << m_store.path().string() << "\n"
          << "Reader: \"" << bench->reader.model << "\" on ports " << joined(bench->reader.ports) << "\n";
    for (const CardRecord &card : bench->cards) {
        std::string uid = toHex(card.uid);
        // An 8-byte UID fills its column: a space keeps it apart from the place.
        m_out << std::left << std::setw(16) << card.name << std::setw(12) << cardTypeInfo(card.type).name
              << std::setw(16) << uid << (uid.size() >= 16 ? " " : "") << placeInWords(card.place) << "\n";
    }
    return kDone;
}

int BenchTool::show(const std::string &name) {
    std::string error;
    std::optional<Bench> bench = m_store.load(error);
    if (!bench) return benchError(error);
    const CardRecord *card = bench->findCard(name);
    if (!card) return usageError("no card \"" + name + "\" on the bench (vorlix-bench list names them)");
    m_out << card->name << ": " << cardTypeInfo(card->type).name << ", UID " << toHex(card->uid) << ", "
          << placeInWords(card->place) << "\n";
    cardTypeInfo(card->type).showMemory(m_out, *card);
    return kDone;
}

int BenchTool::place(const std::string &name, const std::string &placeName) {
    std::optional<Place> where = placeNamed(placeName);
    if (!where) return usageError("unknown place \"" + placeName + "\": field, contact, sam or shelf");
    bool usage = false;
    std::string done;
    std::string error = m_store.update([&](Bench &bench) {
        CardRecord *card = bench.findCard(name);
        const CardTypeInfo *info = card ? &cardTypeInfo(card->type) : nullptr;
        usage = !card || !placeFits(*where, info->contactless());
        if (!card) return "no card \"" + name + "\" on the bench (vorlix-bench list names them)";
        if (usage) return card->name + ": " + wrongPlace(*info);
        std::string damage = info->checkMemory && *where != Place::Shelf ? info->checkMemory(*card) : "";
        if (!damage.empty()) return card->name + " has a damaged image and stays where it is: " + damage;
        std::string taken = slotTaken(bench, *where, card->name);
        usage = !taken.empty();
        if (usage) return taken;
        card->place = *where;
        done = card->name + " now lies " + placeInWords(*where) + ".";
        return std::string();
    });
    if (!error.empty()) return usage ? usageError(error) : benchError(error);
    m_out << done << "\n";
    return kDone;
}

int BenchTool::create(const std::string &typeName, const std::string &placeName) {
    std::optional<CardType> type = cardTypeNamed(typeName);
    if (!type) return usageError("unknown card type \"" + typeName + "\": " + typeNames());
    std::optional<Place> where = placeNamed(placeName);
    if (!where) return usageError("unknown place \"" + placeName + "\": field, contact, sam or shelf");
    const CardTypeInfo &info = cardTypeInfo(*type);
    if (!placeFits(*where, info.contactless())) return usageError(wrongPlace(info));
    std::string done;
    bool taken = false;
    std::string error = m_store.update([&](Bench &bench) {
        if (std::string problem = slotTaken(bench, *where, "the new card"); !problem.empty()) {
            taken = true;
            return problem;
        }
        std::mt19937 random(std::random_device{}());
        CardRecord card =
            blankCard(*type, freshUid(*type, bench.cards, random), freshName(*type, bench.cards), *where);
        done = "Created " + card.name + ", a blank " + std::string(info.name) + " card with UID " + toHex(card.uid) +
               ", " + placeInWords(card.place) + ".";
        bench.cards.push_back(std::move(card));
        return std::string();
    });
    if (!error.empty()) return taken ? usageError(error) : benchError(error);
    m_out << done << "\n";
    return kDone;
}

int BenchTool::ports(const std::vector<std::string> &words) {
    if (words.empty()) {
        std::string error;
        std::optional<Bench> bench = m_store.load(error);
        if (!bench) return benchError(error);
        m_out << portsSentence(bench->reader.ports) << "\n";
        return kDone;
    }
    std::set<int> chosen;
    if (!(words.size() == 1 && words[0] == "none")) {
        for (const std::string &word : words) {
            std::optional<int> port = portNumber(word);
            if (!port) return usageError("\"" + word + "\" is no port: give numbers 0..255, or none");
            chosen.insert(*port);
        }
    }
    std::vector<int> ports(chosen.begin(), chosen.end());
    std::string error = m_store.update([&](Bench &bench) {
        bench.reader.ports = ports;
        return std::string();
    });
    if (!error.empty()) return benchError(error);
    m_out << portsSentence(ports) << "\n";
    return kDone;
}

int BenchTool::reset() {
    std::filesystem::path aside;
    if (std::string error = m_store.reset(demoBench(), aside); !error.empty()) return benchError(error);
    if (!aside.empty()) m_out << "What lay at " << m_store.path().string() << " is kept as " << aside.string() << ".\n";
    m_out << "The bench " << m_store.path().string() << " now holds the demo set.\n";
    return kDone;
}

std::string BenchTool::slotTaken(const Bench &bench, Place where, const std::string &newcomer) const {
    if (where != Place::Contact && where != Place::Sam) return {};
    const CardRecord *there = bench.cardIn(where);
    if (!there || there->name == newcomer) return {};
    return "the " + std::string(placeName(where)) + " slot holds " + there->name + " already, and a slot takes one card: " +
           "take it out first (vorlix-bench remove " + there->name + ")";
}

int BenchTool::dumpBench(const std::string &file) {
    std::string error;
    std::optional<Bench> bench = m_store.load(error);
    if (!bench) return benchError(error);
    std::string text = benchToJson(*bench);
    if (file == "-") {
        m_out << text;
        return kDone;
    }
    if (std::string problem = writeNewFile(file, text); !problem.empty()) return benchError(problem);
    m_out << "The bench " << m_store.path().string() << " is written to " << file << " (" << bench->cards.size()
          << " cards).\n";
    return kDone;
}

int BenchTool::loadBench(const std::string &file) {
    std::string problem;
    std::optional<std::string> text = readRegularFile(file, std::numeric_limits<size_t>::max(), "a bench", problem);
    if (!text) return benchError(problem);
    std::string reason;
    std::optional<Bench> bench = benchFromJson(*text, reason);
    if (!bench) return benchError(file + " is not a valid JSON bench: " + reason + "; the bench is left as it was");
    if (std::string error = m_store.replace(*bench); !error.empty()) return benchError(error);
    m_out << "The bench " << m_store.path().string() << " now holds the " << bench->cards.size() << " cards of "
          << file << ".\n";
    return kDone;
}

int BenchTool::usageError(const std::string &message) {
    m_err << "vorlix-bench: " << message << "\n";
    return kUsage;
}

int BenchTool::benchError(const std::string &message) {
    m_err << "vorlix-bench: " << message << "\n";
    return kBenchFailed;
}

} // namespace vorlix
