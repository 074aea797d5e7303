#include "driver/src/pcsc/VpcdServer.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace vorlix {

namespace {

using namespace std::chrono;
using Clock = steady_clock;

constexpr milliseconds kTick{200};           // how often a stop is noticed
constexpr milliseconds kConnectPatience{2000};
constexpr milliseconds kMessagePatience{5000}; // for the rest of a message once it began
constexpr milliseconds kRetry{1000};           // between attempts to reach the driver

// Waits for `events` on the socket until `deadline`; false on a timeout or error.
bool waitFor(int socket, short events, Clock::time_point deadline) {
    for (;;) {
        auto left = duration_cast<milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{socket, events, 0};
        int n = ::poll(&p, 1, static_cast<int>(left));
        if (n > 0) return (p.revents & events) != 0 || (p.revents & POLLHUP && events == POLLIN);
        if (n < 0 && errno != EINTR) return false;
    }
}

void pause(const std::atomic<bool> &stop, milliseconds how) {
    for (auto end = Clock::now() + how; !stop && Clock::now() < end;) std::this_thread::sleep_for(kTick / 4);
}

} // namespace

namespace vpcd {

bool readAll(int socket, uint8_t *into, size_t size, milliseconds patience) {
    auto deadline = Clock::now() + patience;
    for (size_t done = 0; done < size;) {
        if (!waitFor(socket, POLLIN, deadline)) return false;
        ssize_t n = ::recv(socket, into + done, size - done, 0);
        if (n == 0) return false;
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return false;
        }
        done += static_cast<size_t>(n);
        // vpcd writes a message's length and its bytes apart: acknowledge at
        // once, or its second write waits for the delayed acknowledgement.
        int one = 1;
        ::setsockopt(socket, IPPROTO_TCP, TCP_QUICKACK, &one, sizeof one);
    }
    return true;
}

bool sendMessage(int socket, const std::vector<uint8_t> &message, milliseconds patience) {
    if (message.size() > 0xFFFF) return false;
    std::vector<uint8_t> frame = {static_cast<uint8_t>(message.size() >> 8), static_cast<uint8_t>(message.size())};
    frame.insert(frame.end(), message.begin(), message.end());
    auto deadline = Clock::now() + patience;
    for (size_t done = 0; done < frame.size();) {
        if (!waitFor(socket, POLLOUT, deadline)) return false;
        ssize_t n = ::send(socket, frame.data() + done, frame.size() - done, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace vpcd

VpcdServer::VpcdServer(CardAsPcsc &card, std::string host, uint16_t port, std::ostream &log)
    : m_card(card), m_host(std::move(host)), m_port(port), m_log(log) {}

void VpcdServer::say(const std::string &line) {
    if (line == m_lastSaid) return; // once: a server that retries must not fill its terminal
    m_lastSaid = line;
    m_log << "vorlix-bench serve: " << line << std::endl;
}

int VpcdServer::connectToDriver() {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    std::string service = std::to_string(m_port);
    if (int e = ::getaddrinfo(m_host.c_str(), service.c_str(), &hints, &found); e != 0) {
        say("cannot resolve " + m_host + ": " + ::gai_strerror(e));
        return -1;
    }
    int connected = -1;
    std::string why = "no address";
    for (addrinfo *a = found; a && connected < 0; a = a->ai_next) {
        int s = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (s < 0) continue;
        int r = ::connect(s, a->ai_addr, a->ai_addrlen);
        if (r != 0 && errno == EINPROGRESS && waitFor(s, POLLOUT, Clock::now() + kConnectPatience)) {
            int error = 0;
            socklen_t size = sizeof error;
            ::getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &size);
            r = error == 0 ? 0 : -1;
            errno = error;
        }
        if (r == 0) {
            int one = 1;
            ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            connected = s;
        } else {
            why = std::strerror(errno == EINPROGRESS ? ETIMEDOUT : errno);
            ::close(s);
        }
    }
    ::freeaddrinfo(found);
    if (connected < 0)
        say("cannot reach the vpcd reader at " + m_host + ":" + service + " (" + why +
            "): is pcscd running with vsmartcard-vpcd? Trying again every second");
    return connected;
}

void VpcdServer::run(const std::atomic<bool> &stop) {
    while (!stop) {
        if (m_card.present().empty()) {
            say("no card to present; waiting for one");
            pause(stop, kTick);
            continue;
        }
        int socket = connectToDriver();
        if (socket < 0) {
            pause(stop, kRetry);
            continue;
        }
        say("presenting " + m_card.describe() + " at " + m_host + ":" + std::to_string(m_port));
        End end = serve(socket, stop);
        ::close(socket);
        m_card.forget();
        if (end == End::CardLeft) say("the card left: the reader shows it removed");
        if (end == End::Closed) say("the vpcd reader closed the connection");
    }
}

VpcdServer::End VpcdServer::serve(int socket, const std::atomic<bool> &stop) {
    for (;;) {
        if (stop) return End::Stopped;
        if (!waitFor(socket, POLLIN, Clock::now() + kTick)) continue;
        uint8_t header[2];
        if (!vpcd::readAll(socket, header, 2, kMessagePatience)) return End::Closed;
        size_t size = static_cast<size_t>(header[0]) << 8 | header[1];
        std::vector<uint8_t> message(size);
        if (size > 0 && !vpcd::readAll(socket, message.data(), size, kMessagePatience)) return End::Closed;
        if (size == 0) continue;
        if (size == 1 && message[0] == kPowerOff) {
            m_card.powerOff();
            continue;
        }
        if (size == 1 && (message[0] == kPowerOn || message[0] == kReset)) {
            m_card.powerOn();
            continue;
        }
        std::vector<uint8_t> answer;
        if (size == 1 && message[0] == kAskAtr) {
            answer = m_card.present();
            if (answer.empty()) return End::CardLeft;
        } else {
            answer = m_card.answer(message);
        }
        if (!vpcd::sendMessage(socket, answer, kMessagePatience)) return End::Closed;
    }
}

} // namespace vorlix
