// The index of dialog templates by resource number, built from the list in
// Templates.h. Each entry is checked against the number its template
// carries, so a template filed under the wrong number cannot be found.
#include "resources/templates/Templates.h"

namespace {
struct Entry {
    int id;
    const DialogTemplate &(*get)();
};

#define TOLVANE_INDEX_ENTRY_(n) {n, &Template##n},
const Entry kTemplates[] = {TOLVANE_TEMPLATES(TOLVANE_INDEX_ENTRY_)};
#undef TOLVANE_INDEX_ENTRY_
} // namespace

const DialogTemplate *FindTemplate(int id) {
    for (const Entry &e : kTemplates)
        if (e.id == id && e.get().id == id) return &e.get();
    return nullptr;
}
