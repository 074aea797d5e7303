// The virtual reader's Mifare Classic 4K read and write, per call: a read is
// answered from memory; a write also saves the card (one transaction of the
// bench database).
#include "driver/src/bench/BenchStore.h"
#include "driver/src/cards/DemoBench.h"
#include "driver/src/cards/classic/ClassicFamily.h"
#include "driver/src/air/TypeAFunctions.h"
#include "driver/src/reader/VirtualReader.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

using namespace vorlix;

const uint8_t kTransportKey[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr uint8_t kSectorFirstBlock = 176; // sector 35, a 16-block sector

// A bench in a temporary folder with the demo 4K card alone in the field,
// the port open and sector 35 authenticated.
class FourKOnTheReader {
public:
    FourKOnTheReader() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorlix-bench-XXXXXX").string();
        m_folder = ::mkdtemp(pattern.data());
        Bench bench = demoBench();
        for (CardRecord &card : bench.cards)
            card.place = card.type == kMifare4K ? Place::Field : Place::Shelf;
        std::filesystem::path file = m_folder / "bench.db";
        BenchStore(file).replace(bench);
        m_reader.emplace([file](std::string &) { return std::optional<std::filesystem::path>(file); });
        m_typeA.emplace(*m_reader);
        uint16_t atqa = 0;
        uint8_t serial[256], length = 0, sak = 0;
        bool ready = m_reader->openPort(0, 14400) == Status::Ok && m_typeA->request(0, 0x52, &atqa) == Status::Ok &&
                     m_typeA->anticollision(0, 4, serial, &length) == Status::Ok &&
                     m_typeA->select(0, serial, 4, &sak) == Status::Ok &&
                     m_typeA->authenticate(0, 0x60, kSectorFirstBlock, kTransportKey) == Status::Ok;
        if (!ready) std::abort();
    }
    ~FourKOnTheReader() { std::filesystem::remove_all(m_folder); }
    TypeAFunctions &typeA() { return *m_typeA; }
    // One command, as an entry point makes it.
    Status command(const std::function<Status()> &run) { return m_reader->command(run); }

private:
    std::filesystem::path m_folder;
    std::optional<VirtualReader> m_reader;
    std::optional<TypeAFunctions> m_typeA;
};

void BM_M1Read4K(benchmark::State &state) {
    FourKOnTheReader fourK;
    uint8_t data[256], length = 0;
    for (auto _ : state) {
        Status s = fourK.command([&] { return fourK.typeA().read(0, kSectorFirstBlock + 5, data, &length); });
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_M1Read4K);

void BM_M1Write4K(benchmark::State &state) {
    FourKOnTheReader fourK;
    uint8_t data[16] = {};
    for (auto _ : state) {
        ++data[0]; // a different block every time, so every call saves
        if (fourK.command([&] { return fourK.typeA().write(0, kSectorFirstBlock + 5, data); }) != Status::Ok)
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_M1Write4K);

} // namespace

BENCHMARK_MAIN();
