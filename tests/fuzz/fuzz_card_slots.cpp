// Hostile card images in the contact and SAM slots, through the driver's C
// entry points as the contact CPU card and SAM panels call them: OpenCard,
// smartcard_rst and smartcard_cos; rf_init_sam, rf_sam_rst and rf_sam_cos.
// The first input byte says which card is damaged (bit 0: the SAM, else the
// CPU card); the second how many of the following bytes overwrite its image
// from the start (the header and file table, where a damage misleads most);
// the rest are commands (the first four), each after a length byte, to both
// slots. The bench
// lives in a temporary folder for the run; each input writes it afresh.
//
// What must hold: a reset that succeeds gives an answer to reset, a command
// that succeeds gives at least a status word, and a card that failed its
// reset answers no command.
#include "TemporaryBench.h"
#include "driver/src/bench/BenchStore.h"
#include "driver/src/cards/DemoBench.h"
#include "vorlix.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

std::filesystem::path g_bench;

vorlix::Bench BenchWithDamage(bool sam, const uint8_t *patch, size_t length) {
    static const vorlix::Bench demo = [] {
        // Only the two cards, so that the bench each command saves stays small.
        vorlix::Bench bench = vorlix::demoBench();
        vorlix::CardRecord cpu = *bench.cardNamed("demo-cpu"), sam = *bench.cardNamed("demo-sam");
        cpu.place = vorlix::Place::Contact;
        sam.place = vorlix::Place::Sam;
        bench.cards = {cpu, sam};
        return bench;
    }();
    vorlix::Bench bench = demo;
    std::vector<uint8_t> &memory = bench.cardNamed(sam ? "demo-sam" : "demo-cpu")->memory;
    std::copy_n(patch, std::min(length, memory.size()), memory.begin());
    return bench;
}

struct Slot {
    int (*reset)(int, unsigned char *, unsigned char *);
    int (*command)(int, const unsigned char *, int, unsigned char *, unsigned char *);
};

// Resets the slot's card and sends it every command of the input.
void Exercise(const Slot &slot, int powered, const uint8_t *commands, size_t size) {
    unsigned char answer[1024] = {}, length = 0;
    const int reset = powered == 0 ? slot.reset(0, answer, &length) : powered;
    if (reset == 0 && length == 0) std::abort(); // a card that answers reset gives an ATR
    constexpr size_t kMostCommands = 4; // each one saves the bench: keep an input quick
    for (size_t at = 0, sent = 0; at < size && sent < kMostCommands; ++sent) {
        const size_t n = std::min<size_t>(commands[at], size - at - 1);
        const int status = slot.command(0, commands + at + 1, static_cast<int>(n), answer, &length);
        if (status == 0 && (reset != 0 || length < 2)) std::abort(); // a status word, and only after a reset
        at += 1 + n;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    g_bench = fuzz_support::UseATemporaryBench();
    if (rf_init_com(0, 14400) != 0) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2 || size > 4096) return 0;
    const bool sam = data[0] & 1;
    const size_t patch = std::min<size_t>(data[1], size - 2);
    if (!vorlix::BenchStore(g_bench).replace(BenchWithDamage(sam, data + 2, patch)).empty())
        std::abort();
    const uint8_t *commands = data + 2 + patch;
    const size_t rest = size - 2 - patch;
    Exercise({smartcard_rst, smartcard_cos}, OpenCard(0), commands, rest);
    Exercise({rf_sam_rst, rf_sam_cos}, rf_init_sam(0, 0), commands, rest);
    return 0;
}
