// The registry file's parser: any bytes either load or read as corrupt, and
// what loads writes out as a file that loads again to the same text.
#include "platform/RegistryStore.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using platform::RegistryStore;
    RegistryStore store(QStringLiteral("/nonexistent/registry.ini"));
    if (store.loadData(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size))) !=
        RegistryStore::LoadState::Loaded)
        return 0;
    const QByteArray written = store.fileData();
    RegistryStore again(QStringLiteral("/nonexistent/registry.ini"));
    if (again.loadData(written) != RegistryStore::LoadState::Loaded || again.fileData() != written) std::abort();
    return 0;
}
