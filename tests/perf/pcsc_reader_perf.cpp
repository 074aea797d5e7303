// The PC/SC reader class's read and write of a Mifare 1K block, per call,
// beside a bare SCardTransmit of the same READ BINARY and UPDATE BINARY to
// the same card: the class's own share of a call. The card is the demo 1K
// of a temporary bench, served on vpcd's first slot from a thread; pcscd
// must run.
#include "driver/src/bench/BenchStore.h"
#include "driver/src/cards/DemoBench.h"
#include "driver/src/pcsc/CardAsPcsc.h"
#include "driver/src/pcsc/PcscReader.h"
#include "driver/src/pcsc/PcscService.h"
#include "driver/src/pcsc/VpcdServer.h"

#include <winscard.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <thread>

namespace {

using namespace vorlix;
using namespace std::chrono_literals;

const uint8_t kTransportKey[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

class ServedOneK {
public:
    ServedOneK() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorlix-pcsc-XXXXXX").string();
        m_folder = ::mkdtemp(pattern.data());
        Bench bench = demoBench();
        for (CardRecord &card : bench.cards) card.place = card.name == "demo-1k" ? Place::Field : Place::Shelf;
        std::filesystem::path file = m_folder / "bench.db";
        BenchStore(file).replace(bench);
        m_reader.emplace([file](std::string &) { return std::optional<std::filesystem::path>(file); });
        if (m_reader->openPort(8, 115200) != Status::Ok) return;
        m_card.emplace(*m_reader, Place::Field);
        m_server.emplace(*m_card, "127.0.0.1", VpcdServer::kFirstSlotPort, m_log);
        m_thread = std::thread([this] { m_server->run(m_stop); });
        std::vector<pcsc::ReaderState> readers;
        std::string why;
        for (int i = 0; i < 50; ++i) {
            if (pcsc::listReaders(readers, why) == Status::Ok)
                for (const pcsc::ReaderState &r : readers)
                    if (r.name.rfind("Virtual PCD", 0) == 0 && r.cardPresent) m_slot = r.name;
            if (!m_slot.empty()) break;
            std::this_thread::sleep_for(100ms);
        }
    }
    ~ServedOneK() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        std::filesystem::remove_all(m_folder);
    }
    // Empty when no card could be served (pcscd or vpcd missing).
    const std::string &slot() const { return m_slot; }

private:
    std::filesystem::path m_folder;
    std::optional<VirtualReader> m_reader;
    std::optional<CardAsPcsc> m_card;
    std::ostringstream m_log;
    std::optional<VpcdServer> m_server;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::string m_slot;
};

ServedOneK &served() {
    static ServedOneK card;
    return card;
}

void BM_ReaderClassRead(benchmark::State &state) {
    if (served().slot().empty()) return state.SkipWithError("no card served: is pcscd running with vpcd?");
    PcscReader reader(PcscReader::Names{served().slot(), "", ""});
    uint16_t atq = 0;
    if (reader.open(0, 9600) != 0 || reader.rf_request(0, 0x52, &atq) != 0 ||
        reader.rf_M1_authentication2(0, 0x60, 4, kTransportKey) != 0)
        return state.SkipWithError("the card did not answer");
    uint8_t data[16], length = 0;
    for (auto _ : state)
        if (reader.rf_M1_read(0, 4, data, &length) != 0) return state.SkipWithError("read failed");
}
BENCHMARK(BM_ReaderClassRead)->UseRealTime();

void BM_ReaderClassWrite(benchmark::State &state) {
    if (served().slot().empty()) return state.SkipWithError("no card served: is pcscd running with vpcd?");
    PcscReader reader(PcscReader::Names{served().slot(), "", ""});
    uint16_t atq = 0;
    if (reader.open(0, 9600) != 0 || reader.rf_request(0, 0x52, &atq) != 0 ||
        reader.rf_M1_authentication2(0, 0x60, 4, kTransportKey) != 0)
        return state.SkipWithError("the card did not answer");
    uint8_t data[16] = {};
    for (auto _ : state) {
        ++data[0];
        if (reader.rf_M1_write(0, 4, data) != 0) return state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_ReaderClassWrite)->UseRealTime();

// The same commands through libpcsclite alone.
void bareLoop(benchmark::State &state, bool write) {
    if (served().slot().empty()) return state.SkipWithError("no card served: is pcscd running with vpcd?");
    SCARDCONTEXT context = 0;
    SCARDHANDLE card = 0;
    DWORD protocol = 0;
    if (SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context) != SCARD_S_SUCCESS ||
        SCardConnect(context, served().slot().c_str(), SCARD_SHARE_SHARED, SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1,
                     &card, &protocol) != SCARD_S_SUCCESS)
        return state.SkipWithError("no PC/SC connection");
    const SCARD_IO_REQUEST *pci = protocol == SCARD_PROTOCOL_T0 ? SCARD_PCI_T0 : SCARD_PCI_T1;
    BYTE answer[258];
    DWORD length = sizeof answer;
    const BYTE load[] = {0xFF, 0x82, 0x00, 0x00, 0x06, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const BYTE authenticate[] = {0xFF, 0x86, 0x00, 0x00, 0x05, 0x01, 0x00, 0x04, 0x60, 0x00};
    SCardTransmit(card, pci, load, sizeof load, nullptr, answer, &length);
    length = sizeof answer;
    SCardTransmit(card, pci, authenticate, sizeof authenticate, nullptr, answer, &length);
    BYTE read[] = {0xFF, 0xB0, 0x00, 0x04, 0x10};
    BYTE update[21] = {0xFF, 0xD6, 0x00, 0x04, 0x10};
    for (auto _ : state) {
        length = sizeof answer;
        ++update[5];
        LONG rv = write ? SCardTransmit(card, pci, update, sizeof update, nullptr, answer, &length)
                        : SCardTransmit(card, pci, read, sizeof read, nullptr, answer, &length);
        if (rv != SCARD_S_SUCCESS || length < 2 || answer[length - 2] != 0x90) {
            state.SkipWithError("transmit failed");
            break;
        }
    }
    SCardDisconnect(card, SCARD_LEAVE_CARD);
    SCardReleaseContext(context);
}

void BM_BareTransmitRead(benchmark::State &state) { bareLoop(state, false); }
BENCHMARK(BM_BareTransmitRead)->UseRealTime();

void BM_BareTransmitWrite(benchmark::State &state) { bareLoop(state, true); }
BENCHMARK(BM_BareTransmitWrite)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
