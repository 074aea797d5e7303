#include "driver/lib/TheReader.h"

#include "driver/src/bench/BenchLocation.h"
#include "driver/src/pcsc/PcscReader.h"
#include "driver/src/reader/VirtualReaderEntries.h"

#include <memory>

namespace vorlix {

namespace {

VirtualReaderEntries &virtualReader() {
    // A lambda rather than the function itself: its type, unlike a
    // function pointer type, stays inside the library.
    static VirtualReaderEntries reader([](std::string &error) { return benchLocation(error); });
    return reader;
}

Reader *g_current = nullptr;
std::unique_ptr<PcscReader> g_pcsc; // the PC/SC reader VORLIX_READER named at the last choice

} // namespace

// VORLIX_READER names a PC/SC reader: rf_init_com opens it whatever the
// port. Without it, the virtual reader on its serial ports.
Reader &chooseReader(int, int32_t) {
    std::optional<PcscReader::Names> names = PcscReader::fromEnvironment();
    Reader *chosen = &virtualReader();
    if (g_current && (names || g_current != chosen)) g_current->close(); // a second open of the same reader starts afresh
    g_current = nullptr;
    if (names) {
        g_pcsc = std::make_unique<PcscReader>(*names); // the names may have changed since
        chosen = g_pcsc.get();
    } else {
        g_pcsc.reset();
    }
    g_current = chosen;
    return *chosen;
}

Reader &currentReader() { return g_current ? *g_current : virtualReader(); }

Status libraryVersion(uint32_t *version) { return VirtualReader::libraryVersion(version); }

} // namespace vorlix
