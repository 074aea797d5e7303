#include "platform/Module.h"

#include "platform/ordinal_table.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

namespace platform {
namespace {

// Ordinals run from 1 to 65535; a table whose size the loader does not
// know is read no further than that.
constexpr size_t kMaxTableEntries = 65536;

link_map *LinkMapOf(void *handle) {
    link_map *map = nullptr;
    return dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 ? map : nullptr;
}

// How many entries the table symbol at this address can hold, from the
// size the library declares for it.
size_t TableCapacity(const void *table) {
    Dl_info info;
    void *entry = nullptr;
    if (!dladdr1(table, &info, &entry, RTLD_DL_SYMENT) || !entry) return kMaxTableEntries;
    const auto *symbol = static_cast<const ElfW(Sym) *>(entry);
    if (symbol->st_size == 0) return kMaxTableEntries;
    return std::min<size_t>(symbol->st_size / sizeof(OrdinalExport), kMaxTableEntries);
}

} // namespace

std::unique_ptr<Module> Module::open(const QString &fullPath, QString *error) {
    if (!QDir::isAbsolutePath(fullPath)) {
        if (error) *error = QStringLiteral("not a full path: %1").arg(fullPath);
        return nullptr;
    }
    void *handle = dlopen(QFile::encodeName(fullPath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error) *error = QString::fromLocal8Bit(dlerror());
        return nullptr;
    }
    return std::unique_ptr<Module>(new Module(handle));
}

Module::Module(void *handle) : m_handle(handle) {}

Module::~Module() { dlclose(m_handle); }

void *Module::entryByOrdinal(unsigned ordinal) const {
    if (ordinal == 0) return nullptr;
    const auto *table =
        static_cast<const OrdinalExport *>(entryByName(ORDINAL_EXPORT_TABLE_SYMBOL));
    if (!table) return nullptr;
    const size_t capacity = TableCapacity(table);
    for (size_t i = 0; i < capacity && table[i].ordinal != 0; ++i)
        if (table[i].ordinal == ordinal) return table[i].entry;
    return nullptr;
}

void *Module::entryByName(const char *name) const {
    void *address = dlsym(m_handle, name);
    return address && isOwnSymbol(address) ? address : nullptr;
}

// dlsym also searches the libraries this one depends on; an entry point or
// a table found there is not this library's own.
bool Module::isOwnSymbol(const void *address) const {
    Dl_info info;
    link_map *owner = nullptr;
    if (!dladdr1(address, &info, reinterpret_cast<void **>(&owner), RTLD_DL_LINKMAP)) return false;
    return owner && owner == LinkMapOf(m_handle);
}

} // namespace platform
