// AppConfig.ini lookups: the first line of the input names the section, the
// second the key, the rest is the file.
#include "platform/Ini.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const qsizetype first = input.indexOf('\n');
    const qsizetype second = first < 0 ? -1 : input.indexOf('\n', first + 1);
    if (second < 0) return 0;
    const QString section = QString::fromUtf8(input.left(first));
    const QString key = QString::fromUtf8(input.mid(first + 1, second - first - 1));
    const QString value =
        platform::ProfileStringFromData(input.mid(second + 1), section, key, QStringLiteral("default"));
    if (value.size() > 2 * platform::kProfileStringMax) std::abort(); // at most 259 characters
    return 0;
}
