#include "ui/panels/contact/DesInput.h"

#include "ui/shell/HexCodec.h"

namespace des_input {

QByteArray WholeBytes(const QString &hex) { return HexToBytes(hex.left(hex.size() & ~1)); }

DesInput Read(const QString &key1, const QString &key2, const QString &data) {
    DesInput in;
    in.key = WholeBytes(key1);
    if (in.key.size() != kKeyPartBytes) {
        in.error = MsgId::DesKeyLength;
        return in;
    }
    if (!key2.isEmpty()) {
        const QByteArray second = WholeBytes(key2);
        if (second.size() != kKeyPartBytes) {
            in.error = MsgId::DesKeyLength;
            return in;
        }
        in.key += second;
    }
    in.data = WholeBytes(data);
    if (in.data.isEmpty() || in.data.size() % kBlockBytes != 0) in.error = MsgId::DesDataLength;
    return in;
}

} // namespace des_input
