// Commands to the card operating system of a CPU card whose file system may
// be damaged, as a bench file edited by hand can hold it. The input's first
// byte says how many of the following bytes overwrite the card image from
// its start (the header and file table, where a damage misleads most); the
// rest are commands, each after a length byte, sent over T=0 to the card
// reset afresh.
#include "driver/src/cards/BlankCard.h"
#include "driver/src/cards/cpu/CosContactCard.h"
#include "driver/src/cards/cpu/CpuCardFamily.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace vorlix;
    if (size < 1) return 0;
    static const CardRecord blank = blankCard(kCpuCard, {0x01, 0x02, 0x03, 0x04}, "fuzz", Place::Contact);
    CardRecord card = blank;
    size_t patch = std::min<size_t>(data[0], size - 1);
    std::copy(data + 1, data + 1 + patch, card.memory.begin());
    CosContactCard model(card, [](uint8_t *out, size_t length) { std::fill(out, out + length, 0x5A); });
    model.reset();
    for (size_t at = 1 + patch; at < size;) {
        size_t length = std::min<size_t>(data[at], size - at - 1);
        std::vector<uint8_t> command(data + at + 1, data + at + 1 + length);
        std::optional<std::vector<uint8_t>> answer = model.command(command);
        if (answer && (answer->size() < 2 || answer->size() > 258)) std::abort(); // always a status word
        if (card.memory.size() != blank.memory.size()) std::abort();             // the card never grows
        at += 1 + length;
    }
    return 0;
}
