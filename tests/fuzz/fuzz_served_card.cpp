// What a PC/SC program sends to a served card: any bytes as command APDUs to
// a card of the virtual reader shown as a PC/SC reader shows it
// (CardAsPcsc), and the APDU and value-command parsing behind it.
//
// The first input byte picks the card (a Mifare Classic 1K or 4K, an
// UltraLight, an ISO 15693 label, an ISO 14443-4 card of type A or B, the
// DESFire-class card, a contact CPU card); the second says how many of the
// following bytes overwrite the card's memory from byte 64 on (block 4 of a
// Classic card, where a value block or a trailer is easily damaged); the
// rest are APDUs, each after a length byte. The bench lives in a temporary
// folder for the run; each input writes it afresh.
//
// What must hold: every APDU gets at least a status word (the DESFire-class
// card's native answers at least its status code), and an undamaged
// card an ATR; an APDU or value command that parses is framed back into
// bytes that parse the same.
#include "TemporaryBench.h"
#include "driver/src/bench/BenchStore.h"
#include "driver/src/cards/DemoBench.h"
#include "driver/src/pcsc/CardAsPcsc.h"
#include "driver/src/pcsc/PcscApdu.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

struct Served {
    const char *card;
    vorlix::Place place;
    // A status word; the DESFire-class card answers its native commands
    // with its one-byte status code first.
    size_t leastAnswer = 2;
};
const Served kCards[] = {
    {"demo-1k", vorlix::Place::Field},         {"demo-4k", vorlix::Place::Field},
    {"demo-ul", vorlix::Place::Field},         {"demo-sli", vorlix::Place::Field},
    {"demo-pro", vorlix::Place::Field},        {"demo-typeb", vorlix::Place::Field},
    {"demo-desfire", vorlix::Place::Field, 1}, {"demo-cpu", vorlix::Place::Contact},
};
constexpr size_t kMemoryPatchAt = 64;
constexpr size_t kMostApdus = 8; // each may save the bench: keep an input quick

std::filesystem::path g_bench;

vorlix::Bench BenchWith(const Served &served, const uint8_t *patch, size_t length) {
    static const vorlix::Bench demo = vorlix::demoBench();
    vorlix::Bench bench = demo;
    vorlix::CardRecord card = *bench.cardNamed(served.card);
    card.place = served.place;
    if (card.memory.size() > kMemoryPatchAt)
        std::copy_n(patch, std::min(length, card.memory.size() - kMemoryPatchAt), card.memory.begin() + kMemoryPatchAt);
    bench.cards = {card}; // only the one card, so that every save stays small
    return bench;
}

void CheckFraming(const std::vector<uint8_t> &bytes) {
    using vorlix::pcsc::Apdu;
    using vorlix::pcsc::ValueChange;
    if (std::optional<Apdu> apdu = Apdu::parse(bytes)) {
        std::optional<Apdu> again = Apdu::parse(apdu->bytes());
        if (!again || again->cla != apdu->cla || again->ins != apdu->ins || again->p1 != apdu->p1 ||
            again->p2 != apdu->p2 || again->data != apdu->data || again->le != apdu->le)
            std::abort();
        if (std::optional<ValueChange> change = ValueChange::parse(apdu->data)) {
            std::optional<ValueChange> same = ValueChange::parse(change->bytes());
            if (!same || same->increment != change->increment || same->block != change->block ||
                same->amount != change->amount)
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    g_bench = fuzz_support::UseATemporaryBench();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2 || size > 4096) return 0;
    const Served &served = kCards[data[0] % std::size(kCards)];
    const size_t patch = std::min<size_t>(data[1], size - 2);
    if (!vorlix::BenchStore(g_bench).replace(BenchWith(served, data + 2, patch)).empty()) std::abort();

    // A reader of its own for each input, as `vorlix-bench serve` starts with
    // one: nothing of an earlier input's cards carries over.
    vorlix::VirtualReader reader([](std::string &) { return std::optional<std::filesystem::path>(g_bench); });
    if (reader.openPort(1, 115200) != vorlix::Status::Ok) std::abort();
    vorlix::CardAsPcsc card(reader, served.place);
    if (card.powerOn().empty() && patch == 0) std::abort(); // an undamaged card answers with its ATR
    size_t at = 2 + patch;
    for (size_t sent = 0; at < size && sent < kMostApdus; ++sent) {
        const size_t n = std::min<size_t>(data[at], size - at - 1);
        const std::vector<uint8_t> apdu(data + at + 1, data + at + 1 + n);
        CheckFraming(apdu);
        if (card.answer(apdu).size() < served.leastAnswer) std::abort();
        at += 1 + n;
    }
    card.powerOff();
    return 0;
}
