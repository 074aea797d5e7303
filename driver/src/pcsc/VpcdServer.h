// Presents a card of the virtual reader to the PC/SC service through the
// virtual reader of vsmartcard's vpcd driver: a TCP connection to the
// driver stands for a card in its reader. Each message, either way, is a
// 2-byte big-endian length and the bytes; the driver's one-byte messages
// are power off (00h), power on (01h), reset (02h) and a request for the
// ATR (04h), which the driver sends every half second or so and which
// therefore also tells whether the card is still there; every other
// message is a command APDU to answer.
//
// While a card lies in its place the server holds a connection (made again
// when the service restarts); when the card leaves, it closes it, which the
// service sees as the card's removal. No wait is without end: a message
// that stops half way, or an answer the driver does not take, ends the
// connection.
#pragma once

#include "driver/src/pcsc/CardAsPcsc.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

namespace vorlix {

class VpcdServer {
public:
    static constexpr uint16_t kFirstSlotPort = 35963;
    static constexpr uint8_t kPowerOff = 0x00, kPowerOn = 0x01, kReset = 0x02, kAskAtr = 0x04;

    VpcdServer(CardAsPcsc &card, std::string host, uint16_t port, std::ostream &log);

    // Serves until `stop` is set (checked several times a second).
    void run(const std::atomic<bool> &stop);

private:
    enum class End { Stopped, CardLeft, Closed };

    int connectToDriver();
    End serve(int socket, const std::atomic<bool> &stop);
    void say(const std::string &line);

    CardAsPcsc &m_card;
    std::string m_host;
    uint16_t m_port;
    std::ostream &m_log;
    std::string m_lastSaid;
};

// The read and write halves of the framing, for the server and its tests.
namespace vpcd {
// Waits at most `patience` for all of `size` bytes; false on a timeout, an
// error or the peer's end.
bool readAll(int socket, uint8_t *into, size_t size, std::chrono::milliseconds patience);
bool sendMessage(int socket, const std::vector<uint8_t> &message, std::chrono::milliseconds patience);
} // namespace vpcd

} // namespace vorlix
