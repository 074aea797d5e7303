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
    {104, &Template104},
    {135, &Template135},
    {143, &Template143},
    {153, &Template153},
    {157, &Template157},
    {158, &Template158},
};
} // namespace

const DialogTemplate *FindTemplate(int id) {
    for (const Entry &e : kTemplates)
        if (e.id == id && e.get) return &e.get();
    return nullptr;
}
