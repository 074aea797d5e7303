// Text from the reader comes in GBK, the encoding of the Chinese Windows
// code page the readers were made for.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The GBK bytes as text; a byte sequence GBK does not define becomes U+FFFD.
QString FromGbk(const QByteArray &bytes);

} // namespace platform
