#include "driver/tool/PcscTool.h"

#include "driver/src/bench/BenchStore.h"
#include "driver/src/common/Hex.h"
#include "driver/src/pcsc/CardAsPcsc.h"
#include "driver/src/pcsc/PcscService.h"
#include "driver/src/pcsc/VpcdServer.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <optional>

namespace vorlix {

namespace {

constexpr int kDone = 0, kFailed = 1, kUsage = 2;

std::atomic<bool> g_stop{false};

extern "C" void askToStop(int) { g_stop = true; }

std::optional<Place> servedPlace(const std::string &word) {
    if (word == "field") return Place::Field;
    if (word == "contact") return Place::Contact;
    if (word == "sam") return Place::Sam;
    return std::nullopt;
}

// HOST:PORT, the port 1..65535.
bool hostAndPort(const std::string &word, std::string &host, uint16_t &port) {
    size_t colon = word.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string digits = word.substr(colon + 1);
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    long number = std::stol(digits);
    if (number < 1 || number > 65535) return false;
    host = word.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    port = static_cast<uint16_t>(number);
    return true;
}

} // namespace

int serveCards(const std::filesystem::path &bench, const std::vector<std::string> &words, std::ostream &out,
               std::ostream &err) {
    Place place = Place::Field;
    std::string host = "127.0.0.1";
    uint16_t port = VpcdServer::kFirstSlotPort;
    bool placeGiven = false;
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "--vpcd" && i + 1 < words.size()) {
            if (!hostAndPort(words[++i], host, port)) {
                err << "vorlix-bench: \"" << words[i] << "\" is no HOST:PORT (a port 1..65535)\n";
                return kUsage;
            }
        } else if (std::optional<Place> p = servedPlace(words[i]); p && !placeGiven) {
            place = *p;
            placeGiven = true;
        } else {
            err << "vorlix-bench: serve [field|contact|sam] [--vpcd HOST:PORT]: \"" << words[i]
                << "\" is neither\n";
            return kUsage;
        }
    }
    VirtualReader reader([bench](std::string &) { return std::optional<std::filesystem::path>(bench); });
    // A port of the virtual reader, as another program would take one: the
    // highest that is free, leaving the low ones to the programs an operator runs.
    std::string why;
    std::optional<Bench> contents = BenchStore(bench).load(why);
    if (!contents) {
        err << "vorlix-bench: " << why << "\n";
        return kFailed;
    }
    std::vector<int> ports = contents->reader.ports;
    std::sort(ports.rbegin(), ports.rend());
    why = "the reader answers on no port (vorlix-bench ports sets them)";
    Status opened = Status::NoReader;
    for (auto candidate = ports.begin(); candidate != ports.end() && opened != Status::Ok; ++candidate) {
        opened = reader.openPort(*candidate, 115200);
        if (opened == Status::BenchError) return kFailed; // the reader said why
        if (opened == Status::PortBusy) why = "every port of the reader is in use by other programs";
    }
    if (opened != Status::Ok) {
        err << "vorlix-bench: " << why << "\n";
        return kFailed;
    }
    CardAsPcsc card(reader, place);
    VpcdServer server(card, host, port, out);
    g_stop = false;
    struct sigaction action {};
    action.sa_handler = askToStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    server.run(g_stop);
    reader.closePort();
    return kDone;
}

int listPcscReaders(std::ostream &out, std::ostream &err) {
    std::vector<pcsc::ReaderState> readers;
    std::string why;
    if (pcsc::listReaders(readers, why) != Status::Ok) {
        err << "vorlix-bench: " << why << "\n";
        return kFailed;
    }
    if (readers.empty()) out << "No PC/SC reader: " << why << ".\n";
    for (const pcsc::ReaderState &r : readers) {
        out << r.name << "\n";
        if (!r.cardPresent) out << "  no card\n";
        else out << "  ATR " << toHex(r.atr) << (r.exclusive ? " (held by another program)" : "") << "\n";
    }
    return kDone;
}

} // namespace vorlix
