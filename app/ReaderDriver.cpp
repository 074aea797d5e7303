#include "app/ReaderDriver.h"

#include "platform/Module.h"

CReaderDriver::CReaderDriver() = default;

CReaderDriver::~CReaderDriver() { Release(); }

bool CReaderDriver::Bind(const QString &fullPath) {
    Release();
    QString error;
    m_module = platform::Module::open(fullPath, &error);
    if (!m_module) {
        qWarning("Reader driver %s not loaded: %s", qPrintable(fullPath), qPrintable(error));
        return false;
    }
    bool complete = true;
    auto bind = [&](auto ordinal, const char *, bool required, auto &slot) {
        using Slot = std::remove_reference_t<decltype(slot)>;
        slot = reinterpret_cast<Slot>(m_module->entryByOrdinal(decltype(ordinal)::value));
        if (required && !slot) {
            qWarning("Reader driver %s lacks ordinal %u", qPrintable(fullPath),
                     decltype(ordinal)::value);
            complete = false;
        }
    };
    ForEachEntry(bind);
    ForEachOptionalEntry(bind);
    return complete;
}

void CReaderDriver::Release() {
    auto clear = [](auto, const char *, bool, auto &slot) { slot = nullptr; };
    ForEachEntry(clear);
    ForEachOptionalEntry(clear);
    m_module.reset();
}

bool CReaderDriver::IsLoaded() const { return m_module != nullptr; }

CReaderDriver &TheDriver() {
    static CReaderDriver driver;
    return driver;
}
