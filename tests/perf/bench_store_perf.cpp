// The cost of one command through the C entry points of libVorlix.so as the
// bench grows: rf_M1_write on the demo Mifare Classic 4K card, one APDU
// (SELECT of the MF) to the type A CPU card, and the whole 4K card written
// block by block, on benches of 25 (the demo set), 1,000 and 10,000 cards
// (the demo set and blank UltraLights on the shelf).
#include "driver/src/cards/DemoBench.h"
#include "driver/src/cards/BlankCard.h"
#include "driver/src/cards/classic/ClassicFamily.h"
#include "driver/src/cards/typeacpu/TypeACpuFamily.h"
#include "driver/src/cards/ultralight/UltraLightFamily.h"
#include "vorlix.h"
#include "driver/src/bench/BenchStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace vorlix;

const unsigned char kTransportKey[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr unsigned char kBlock = 181; // in sector 35, a 16-block sector

// The demo set, the named card alone in the field, and blank UltraLights on
// the shelf up to `cards` cards in all.
Bench benchOf(size_t cards, CardType inField) {
    Bench bench = demoBench();
    for (CardRecord &card : bench.cards) card.place = card.type == inField ? Place::Field : Place::Shelf;
    for (size_t i = bench.cards.size(), n = 0; i < cards; ++i, ++n) {
        std::vector<uint8_t> uid{0x04, 0xF1, uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n), 0x5A, 0x80};
        bench.cards.push_back(blankCard(kUltraLight, uid, "filler-" + std::to_string(n), Place::Shelf));
    }
    return bench;
}

// A bench of its own in a temporary folder that libVorlix.so uses while the
// object lives, the port open.
class BenchOnTheReader {
public:
    BenchOnTheReader(size_t cards, CardType inField) {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorlix-perf-XXXXXX").string();
        m_folder = ::mkdtemp(pattern.data());
        std::filesystem::path file = m_folder / "bench.db";
        if (!BenchStore(file).replace(benchOf(cards, inField)).empty()) std::abort();
        ::setenv("VORLIX_BENCH", file.c_str(), 1);
        if (rf_init_com(0, 14400) != 0 || rf_init_type(0, 'A') != 0) std::abort();
    }
    ~BenchOnTheReader() {
        rf_close_com();
        std::filesystem::remove_all(m_folder);
    }

private:
    std::filesystem::path m_folder;
};

bool selectClassic() {
    unsigned short atqa = 0;
    unsigned char serial[16], length = 0, sak = 0;
    return rf_request(0, 0x52, &atqa) == 0 && rf_anticoll(0, 4, serial, &length) == 0 &&
           rf_select(0, serial, 4, &sak) == 0;
}

void BM_M1Write(benchmark::State &state) {
    BenchOnTheReader bench(static_cast<size_t>(state.range(0)), kMifare4K);
    if (!selectClassic() || rf_M1_authentication2(0, 0x60, kBlock, kTransportKey) != 0) std::abort();
    unsigned char data[16] = {};
    for (auto _ : state) {
        ++data[0]; // new data every time, so that every call saves
        if (rf_M1_write(0, kBlock, data) != 0) state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_M1Write)->Arg(25)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_CosSelect(benchmark::State &state) {
    BenchOnTheReader bench(static_cast<size_t>(state.range(0)), kTypeACpuCard);
    unsigned char answer[256], length = 0;
    if (rf_typea_rst(0, 0x52, answer, &length) != 0) std::abort();
    const unsigned char select[] = {0x00, 0xA4, 0x00, 0x0C, 0x02, 0x3F, 0x00};
    for (auto _ : state) {
        if (rf_cos_command(0, select, sizeof select, answer, &length) != 0 || length != 2 || answer[0] != 0x90)
            state.SkipWithError("SELECT failed");
    }
}
BENCHMARK(BM_CosSelect)->Arg(25)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Every data block of the 4K card, sector by sector, each sector authenticated first.
void BM_Whole4KBlockByBlock(benchmark::State &state) {
    BenchOnTheReader bench(static_cast<size_t>(state.range(0)), kMifare4K);
    if (!selectClassic()) std::abort();
    unsigned char data[16] = {};
    for (auto _ : state) {
        ++data[0];
        for (int sector = 0; sector < 40; ++sector) {
            int first = sector < 32 ? sector * 4 : 128 + (sector - 32) * 16;
            int blocks = sector < 32 ? 4 : 16;
            if (rf_M1_authentication2(0, 0x60, static_cast<unsigned char>(first), kTransportKey) != 0)
                state.SkipWithError("authentication failed");
            for (int b = first; b < first + blocks - 1; ++b)
                if (b != 0 && rf_M1_write(0, static_cast<unsigned char>(b), data) != 0)
                    state.SkipWithError("write failed");
        }
    }
}
BENCHMARK(BM_Whole4KBlockByBlock)->Arg(25)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
