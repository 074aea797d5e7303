#include "ui/shell/StatusWords.h"

#include "ui/shell/Messages.h"

#include <cstdint>

namespace {

// The driver's statuses 0x01 to 0x15, in order, each with its entry of the
// message table.
constexpr MsgId kWords[] = {
    MsgId::StatusPortClosed,    // 0x01
    MsgId::StatusNoReader,      // 0x02
    MsgId::StatusBadArgument,   // 0x03
    MsgId::StatusNoCard,        // 0x04
    MsgId::StatusCollision,     // 0x05
    MsgId::StatusCrcError,      // 0x06
    MsgId::StatusAuthFailed,    // 0x07
    MsgId::StatusRefused,       // 0x08
    MsgId::StatusNotValueBlock, // 0x09
    MsgId::StatusNotModelled,   // 0x0A
    MsgId::StatusBenchError,    // 0x0B
    MsgId::StatusPortBusy,      // 0x0C
    MsgId::StatusBenchReadOnly, // 0x0D
    MsgId::StatusNotSupported,     // 0x0E
    MsgId::StatusNoService,        // 0x0F
    MsgId::StatusNoSuchReader,     // 0x10
    MsgId::StatusCardRemoved,      // 0x11
    MsgId::StatusCardReset,        // 0x12
    MsgId::StatusReaderShared,     // 0x13
    MsgId::StatusReaderStatusWord, // 0x14
    MsgId::StatusPcscFailure,      // 0x15
};

} // namespace

QString StatusWords(int status, uint32_t language) {
    if (status < 1 || status > static_cast<int>(std::size(kWords))) return {};
    return MessageString(language, kWords[status - 1]);
}

QString StatusWithWords(int status, uint32_t language) {
    QString text = QString::number(static_cast<std::uint32_t>(status), 16);
    const QString words = StatusWords(status, language);
    if (!words.isEmpty()) text += QStringLiteral(" (") + words + u')';
    return text;
}
