#include "driver/lib/TheReader.h"

#include "driver/src/bench/BenchLocation.h"
#include "driver/src/reader/VirtualReaderEntries.h"

namespace vorlix {

namespace {

VirtualReaderEntries &virtualReader() {
    // A lambda rather than the function itself: its type, unlike a
    // function pointer type, stays inside the library.
    static VirtualReaderEntries reader([](std::string &error) { return benchLocation(error); });
    return reader;
}

Reader *g_current = nullptr;

} // namespace

Reader &chooseReader(int, int32_t) {
    Reader &chosen = virtualReader(); // the one kind of reader so far
    if (g_current && g_current != &chosen) g_current->close();
    g_current = &chosen;
    return chosen;
}

Reader &currentReader() { return g_current ? *g_current : virtualReader(); }

Status libraryVersion(uint32_t *version) { return VirtualReader::libraryVersion(version); }

} // namespace vorlix
