// The status every entry point returns. 0 is success; callers only report the
// other values, so each one names a cause an operator can act on.
#pragma once

namespace vorlix {

enum class Status : int {
    Ok = 0,
    PortClosed = 0x01,    // the call needs an open port
    NoReader = 0x02,      // no reader answers on that port, rate or address
    BadArgument = 0x03,   // a null pointer, or a length or number out of range
    NoCard = 0x04,        // no card answered
    Collision = 0x05,     // several cards answered at once (raw exchange)
    CrcError = 0x06,      // an answer's CRC_A was wrong
    AuthFailed = 0x07,    // the card refused the key
    Refused = 0x08,       // the card refused the command (NAK)
    NotValueBlock = 0x09, // the block does not hold a well-formed value
    NotModelled = 0x0A,   // a card or function the virtual reader does not model
    BenchError = 0x0B,    // the bench file could not be read or written
    PortBusy = 0x0C,      // another program holds the port, as with a real serial port
    BenchReadOnly = 0x0D, // the bench may only be read by this user: the change was not made
    // The statuses of a PC/SC reader.
    NotSupported = 0x0E,     // this reader cannot carry the operation (nothing was sent)
    NoService = 0x0F,        // the PC/SC service (pcscd) is not running
    NoSuchReader = 0x10,     // no PC/SC reader of that name is connected
    CardRemoved = 0x11,      // the card left the reader during the session
    CardReset = 0x12,        // another program reset the card: the session is gone
    ReaderShared = 0x13,     // another program holds the reader (or the card) for itself
    ReaderStatusWord = 0x14, // the reader answered a status word of failure (the log names it)
    PcscFailure = 0x15,      // the PC/SC service or the reader's driver failed otherwise
};

inline int code(Status status) { return static_cast<int>(status); }

} // namespace vorlix
