// vorlix-bench: lists the cards of the bench and where they lie, shows a
// card's memory, places a card or takes it off the reader, creates blank
// cards, chooses the serial ports the reader answers on, resets the bench
// to the demo set, and writes the bench out as JSON or reads one in.
// The commands are the rows of one table (commands() in BenchTool.cpp):
// a new command is a row there, with its lines of the help, and its function.
//
// Exit status: 0 done; 1 the bench or a JSON file could not be read or
// written; 2 a command, card, type or place it does not know, a place the
// card cannot go, or a slot that holds a card already.
#pragma once

#include "driver/src/bench/BenchStore.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace vorlix {

class BenchTool {
public:
    static constexpr int kDone = 0, kBenchFailed = 1, kUsage = 2;

    BenchTool(std::filesystem::path benchPath, std::ostream &out, std::ostream &err);

    // args are the words after the program's name.
    int run(const std::vector<std::string> &args);
    static bool asksForHelp(const std::vector<std::string> &args);
    static void printUsage(std::ostream &to);

private:
    using Operands = std::vector<std::string>;
    // A command: its word, the fewest and the most operands it takes, its
    // synopsis and its lines in the help text (one "\n" between two), and
    // what it does with its operands.
    struct Command {
        const char *word;
        size_t fewest, most;
        const char *synopsis;
        const char *help;
        int (*run)(BenchTool &tool, const Operands &operands);
    };
    static constexpr size_t kAnyNumber = static_cast<size_t>(-1);
    static const std::vector<Command> &commands();

    int list();
    int show(const std::string &card);
    int place(const std::string &card, const std::string &placeName);
    int create(const std::string &typeName, const std::string &placeName);
    // No words: shows the ports; else sets them ("none": no port at all).
    int ports(const std::vector<std::string> &words);
    int reset();
    // FILE "-" is the standard output.
    int dumpBench(const std::string &file);
    int loadBench(const std::string &file);
    // import and export: a card from a card image, and a card as one.
    int image(const std::string &command, const Operands &operands);
    // Why a card cannot go into `slot`: the card already there; empty when it may.
    std::string slotTaken(const Bench &bench, Place where, const std::string &newcomer) const;
    int usageError(const std::string &message);
    int benchError(const std::string &message);

    BenchStore m_store;
    std::ostream &m_out;
    std::ostream &m_err;
};

} // namespace vorlix
