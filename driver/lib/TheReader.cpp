#include "driver/lib/TheReader.h"

#include "driver/src/bench/BenchLocation.h"

namespace vorlix {

VirtualReader &theReader() {
    // A lambda rather than the function itself: its type, unlike a
    // function pointer type, stays inside the library.
    static VirtualReader reader([](std::string &error) { return benchLocation(error); });
    return reader;
}

TypeAFunctions &theTypeA() {
    static TypeAFunctions functions(theReader());
    return functions;
}

TypeBFunctions &theTypeB() {
    static TypeBFunctions functions(theReader());
    return functions;
}

TypeBMemoryFunctions &theTypeBMemory() {
    static TypeBMemoryFunctions functions(theReader());
    return functions;
}

ShortRangeFunctions &theShortRange() {
    static ShortRangeFunctions functions(theReader());
    return functions;
}

VicinityFunctions &theVicinity() {
    static VicinityFunctions functions(theReader());
    return functions;
}

SlotFunctions &theSlots() {
    static SlotFunctions functions(theReader());
    return functions;
}

MemoryCardFunctions &theMemoryCards() {
    static MemoryCardFunctions functions(theReader());
    return functions;
}

} // namespace vorlix
