// The index of dialog templates by resource number.
#include "resources/templates/Templates.h"

#include <algorithm>

namespace {
struct Entry {
    int id;
    const DialogTemplate &(*get)();
};

// Keep sorted by id.
const Entry kTemplates[] = {
    {100, &Template100},
    {135, &Template135},
    {153, &Template153},
    {158, &Template158},
};
} // namespace

const DialogTemplate *FindTemplate(int id) {
    for (const Entry &e : kTemplates)
        if (e.id == id && e.get) return &e.get();
    return nullptr;
}
