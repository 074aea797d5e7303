#include "platform/Gbk.h"

#include <QStringDecoder>

#include <iconv.h>

#include <cerrno>

namespace platform {
namespace {

constexpr char kGbk[] = "GBK";

// glibc's iconv always carries GBK; Qt carries it only when built with ICU.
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

QString FromGbk(const QByteArray &bytes) {
    QStringDecoder decoder(kGbk, QStringConverter::Flag::Stateless);
    if (decoder.isValid()) return decoder.decode(bytes);
    return FromGbkByIconv(bytes);
}

} // namespace platform
