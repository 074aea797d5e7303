// A stand-in driver library for the binding tests. Every entry point, named,
// optional or reserved, returns its own ordinal, so a test can tell which function
// landed in which slot. FAKE_OMIT lists the ordinals left out of the
// ordinal table; FAKE_NO_TABLE leaves the table out altogether.
#include "platform/ordinal_table.h"
#include "vorlix.h"

#include <iterator>

#define FAKE_NAMED_(ord, name, params) \
    extern "C" int VORLIX_API name params { return ord; }
VORLIX_NAMED_ENTRIES(FAKE_NAMED_)
VORLIX_OPTIONAL_ENTRIES(FAKE_NAMED_)
#undef FAKE_NAMED_

#define FAKE_RESERVED_(ord, required) \
    extern "C" int VORLIX_API vorlix_reserved_##ord(void) { return ord; }
VORLIX_RESERVED_ENTRIES(FAKE_RESERVED_)
#undef FAKE_RESERVED_

#ifndef FAKE_NO_TABLE
namespace {

#define FAKE_ROW_(ord, name, params) {ord, reinterpret_cast<void *>(&name)},
#define FAKE_RESERVED_ROW_(ord, required) {ord, reinterpret_cast<void *>(&vorlix_reserved_##ord)},
const OrdinalExport kEveryEntry[] = {
    VORLIX_NAMED_ENTRIES(FAKE_ROW_) VORLIX_OPTIONAL_ENTRIES(FAKE_ROW_) VORLIX_RESERVED_ENTRIES(FAKE_RESERVED_ROW_)};
#undef FAKE_ROW_
#undef FAKE_RESERVED_ROW_

constexpr unsigned kOmitted[] = {0, FAKE_OMIT};

bool IsOmitted(unsigned ordinal) {
    for (unsigned o : kOmitted)
        if (o == ordinal) return true;
    return false;
}

} // namespace

// Room for every entry and the closing zero entry; filled when the library loads.
extern "C" {
VORLIX_EXPORT OrdinalExport ordinal_export_table[std::size(kEveryEntry) + 1];
}

namespace {
const bool kTableFilled = [] {
    size_t n = 0;
    for (const OrdinalExport &e : kEveryEntry)
        if (!IsOmitted(e.ordinal)) ordinal_export_table[n++] = e;
    ordinal_export_table[n] = {0, nullptr};
    return true;
}();
} // namespace
#endif
