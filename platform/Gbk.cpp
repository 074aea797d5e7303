#include "platform/Gbk.h"

#include <iconv.h>

#include <cerrno>

namespace platform {
namespace {

constexpr char kGbk[] = "GBK";

// glibc's iconv always carries GBK.
QString FromGbkByIconv(const QByteArray &bytes) {
    iconv_t cd = iconv_open("UTF-16LE", kGbk);
    if (cd == reinterpret_cast<iconv_t>(-1)) return QString::fromLatin1(bytes);
    QString out;
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char16_t buffer[256];
    while (inLeft > 0) {
        char *to = reinterpret_cast<char *>(buffer);
        size_t toLeft = sizeof(buffer);
        const size_t done = iconv(cd, &in, &inLeft, &to, &toLeft);
        out.append(QStringView(buffer, static_cast<qsizetype>((sizeof(buffer) - toLeft) / sizeof(char16_t))));
        if (done == static_cast<size_t>(-1) && errno != E2BIG) {
            // An invalid or cut-off sequence: mark it and go on after its first byte.
            out.append(QChar::ReplacementCharacter);
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    return out;
}

} // namespace

// One path for every build: Qt has GBK only with ICU, and there it drops a
// cut-off last character without a mark.
QString FromGbk(const QByteArray &bytes) { return FromGbkByIconv(bytes); }

} // namespace platform
