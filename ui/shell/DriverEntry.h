// The name of a reader driver entry, taken from the driver's interface list
// (the same list that binds the entries), so that a call and the name it is
// logged under cannot drift apart:
//
//   kDriverEntryName<&CReaderDriver::rf_request>  ->  "rf_request"
//
// Only the named entries of the list have a name; naming anything else
// fails to compile.
#pragma once

#include "app/ReaderDriver.h"

template <auto Entry>
inline constexpr const char *kDriverEntryName = nullptr;

#define TOLVANE_DRIVER_ENTRY_NAME_(ord, name, params) \
    template <>                                        \
    inline constexpr const char *kDriverEntryName<&CReaderDriver::name> = #name;
VORLIX_NAMED_ENTRIES(TOLVANE_DRIVER_ENTRY_NAME_)
#undef TOLVANE_DRIVER_ENTRY_NAME_

// True for a pointer to one of the driver's named entry slots.
template <auto Entry>
inline constexpr bool kIsDriverEntry = kDriverEntryName<Entry> != nullptr;
