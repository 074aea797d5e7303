// CReaderDriver: the table of reader driver entry points, bound by ordinal
// from the driver library at start-up and released at exit. Panels call the
// entries directly: TheDriver().rf_request(0, 0x52, &atq).
#pragma once

#include "vorlix.h"

#include <QString>

#include <memory>
#include <type_traits>

namespace platform { class Module; }

class CReaderDriver {
public:
#define TOLVANE_DRIVER_SLOT_(ord, name, params) \
    using PFN_##name = int(VORLIX_API *) params; \
    PFN_##name name = nullptr;
    VORLIX_NAMED_ENTRIES(TOLVANE_DRIVER_SLOT_)
    // Null when the library is older than these entries.
    VORLIX_OPTIONAL_ENTRIES(TOLVANE_DRIVER_SLOT_)
#undef TOLVANE_DRIVER_SLOT_
#define TOLVANE_DRIVER_RESERVED_SLOT_(ord, required) \
    using PFN_reserved_##ord = int(VORLIX_API *)(void); \
    PFN_reserved_##ord reserved_##ord = nullptr;
    VORLIX_RESERVED_ENTRIES(TOLVANE_DRIVER_RESERVED_SLOT_)
#undef TOLVANE_DRIVER_RESERVED_SLOT_

    CReaderDriver();
    ~CReaderDriver();
    CReaderDriver(const CReaderDriver &) = delete;
    CReaderDriver &operator=(const CReaderDriver &) = delete;

    // Loads the library at this full path (never a search path) and binds
    // every ordinal. False when the library cannot be loaded or a required
    // ordinal (all but 8, 380, 383, 421 and the optional entries) is absent;
    // a library that was loaded stays loaded until Release.
    bool Bind(const QString &fullPath);
    // Frees the library and clears every slot.
    void Release();
    bool IsLoaded() const;
    // Whether the library lists the PC/SC readers and takes the program's
    // choice of one (rf_pcsc_readers and rf_pcsc_choose); an older one does not.
    bool HasReaderChoice() const { return rf_pcsc_readers && rf_pcsc_choose; }

    // Calls f(std::integral_constant<unsigned, ordinal>, name, required, slot)
    // for every ordinal the program needs, named entries first; name is ""
    // for the reserved ones. slot is a reference to the typed pointer member.
    // The optional entries have a visit of their own (ForEachOptionalEntry).
    template <class F>
    void ForEachEntry(F &&f) {
#define TOLVANE_DRIVER_VISIT_(ord, name, params) \
        f(std::integral_constant<unsigned, ord>{}, #name, true, name);
        VORLIX_NAMED_ENTRIES(TOLVANE_DRIVER_VISIT_)
#undef TOLVANE_DRIVER_VISIT_
#define TOLVANE_DRIVER_VISIT_RESERVED_(ord, required) \
        f(std::integral_constant<unsigned, ord>{}, "", bool(required), reserved_##ord);
        VORLIX_RESERVED_ENTRIES(TOLVANE_DRIVER_VISIT_RESERVED_)
#undef TOLVANE_DRIVER_VISIT_RESERVED_
    }

    // As ForEachEntry, for the entries an older library lacks (required is false).
    template <class F>
    void ForEachOptionalEntry(F &&f) {
#define TOLVANE_DRIVER_VISIT_OPTIONAL_(ord, name, params) \
        f(std::integral_constant<unsigned, ord>{}, #name, false, name);
        VORLIX_OPTIONAL_ENTRIES(TOLVANE_DRIVER_VISIT_OPTIONAL_)
#undef TOLVANE_DRIVER_VISIT_OPTIONAL_
    }

private:
    std::unique_ptr<platform::Module> m_module;
};

// The process-wide binding, owned by the application object.
CReaderDriver &TheDriver();
