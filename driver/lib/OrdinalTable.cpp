// The exported ordinal table: every ordinal the program binds, with its entry
// point, ended by {0, NULL}. The lists come from vorlix.h.
#include "vorlix.h"

#define VORLIX_NAMED_ORDINAL_(ord, name, params) {ord, reinterpret_cast<void *>(&name)},
#define VORLIX_RESERVED_ORDINAL_(ord, required) {ord, reinterpret_cast<void *>(&vorlix_reserved_##ord)},

extern "C" VORLIX_EXPORT const VorlixOrdinalExport ordinal_export_table[] = {
    VORLIX_NAMED_ENTRIES(VORLIX_NAMED_ORDINAL_) VORLIX_OPTIONAL_ENTRIES(VORLIX_NAMED_ORDINAL_)
        VORLIX_RESERVED_ENTRIES(VORLIX_RESERVED_ORDINAL_){0, nullptr}};

#undef VORLIX_NAMED_ORDINAL_
#undef VORLIX_RESERVED_ORDINAL_
