// The PC/SC commands of vorlix-bench: `serve` presents a card of the bench
// to the PC/SC service through vpcd, `readers` lists the PC/SC readers
// and what lies in them.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace vorlix {

// words: [PLACE] [--vpcd HOST:PORT]. Runs until SIGINT or SIGTERM.
// Exit status as BenchTool's: 0 done, 1 the bench failed, 2 usage.
int serveCards(const std::filesystem::path &bench, const std::vector<std::string> &words, std::ostream &out,
               std::ostream &err);
// 0 listed (none included); 1 the service cannot be reached.
int listPcscReaders(std::ostream &out, std::ostream &err);

} // namespace vorlix
