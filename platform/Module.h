// A shared library opened by full path, with its entry points looked up by
// ordinal (through the library's exported ordinal table, see
// platform/ordinal_table.h) or by name. Only a full path is accepted, so the
// loader never searches a path for it. The library is closed when the
// Module is destroyed.
#pragma once

#include <QString>

#include <memory>

namespace platform {

class Module {
public:
    // Null when the path is not absolute or the library cannot be loaded;
    // the loader's reason is put into *error when given.
    static std::unique_ptr<Module> open(const QString &fullPath, QString *error = nullptr);
    ~Module();
    Module(const Module &) = delete;
    Module &operator=(const Module &) = delete;

    // Null when the library has no ordinal table of its own or the table
    // has no entry for this ordinal.
    void *entryByOrdinal(unsigned ordinal) const;
    // Null when this library (not one it depends on) exports no such name.
    void *entryByName(const char *name) const;

private:
    explicit Module(void *handle);
    bool isOwnSymbol(const void *address) const;

    void *m_handle;
};

} // namespace platform
