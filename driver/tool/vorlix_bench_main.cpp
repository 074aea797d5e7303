// vorlix-bench: the command-line tool of the virtual reader's bench.
#include "driver/src/bench/BenchLocation.h"
#include "driver/tool/BenchTool.h"

#include <iostream>

int main(int argc, char **argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (vorlix::BenchTool::asksForHelp(args)) {
        vorlix::BenchTool::printUsage(std::cout);
        return vorlix::BenchTool::kDone;
    }
    std::string error;
    std::optional<std::filesystem::path> path = vorlix::benchLocation(error);
    if (!path) {
        std::cerr << "vorlix-bench: " << error << "\n";
        return vorlix::BenchTool::kBenchFailed;
    }
    return vorlix::BenchTool(*path, std::cout, std::cerr).run(args);
}
