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
std::unique_ptr<PcscReader> g_pcsc; // the PC/SC reader of the last choice
std::optional<std::string> g_programChoice;

// The PC/SC readers the next open stands for: the program's choice when it
// made one (a name for the field and the contact slot, "" for none), else
// what the environment names.
std::optional<PcscReader::Names> chosenNames() {
    if (!g_programChoice) return PcscReader::fromEnvironment();
    if (g_programChoice->empty()) return std::nullopt;
    return PcscReader::Names{*g_programChoice, "", ""};
}

} // namespace

void setProgramChoice(std::optional<std::string> choice) { g_programChoice = std::move(choice); }

// A PC/SC reader when one is chosen: rf_init_com opens it whatever the
// port. Otherwise the virtual reader on its serial ports.
Reader &chooseReader(int, int32_t) {
    std::optional<PcscReader::Names> names = chosenNames();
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
