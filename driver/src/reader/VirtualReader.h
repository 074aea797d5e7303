// The virtual reader: the serial port it answers on, its own functions
// (model, device number, beeper, light, antenna, protocol, clock) and the
// cards in its field and slots, all as the bench database describes them.
//
// Each command is one transaction of the bench (command(), or a Command
// for its lifetime): it starts from the bench as it is then (a cheap check
// tells whether another program changed anything; only then are the cards
// on the reader read again), and what it changed in a card's memory or in
// the reader's kept state is written when it ends; a command that changes
// nothing writes nothing. A card taken off the reader meanwhile is gone
// for the command, and a card laid on it waits to be activated. As with a
// real serial port, a port one program has open is busy for the others.
// Every device call fails while the port is closed.
#pragma once

#include "driver/src/air/FrontEndReach.h"
#include "driver/src/bench/BenchStore.h"
#include "driver/src/common/Status.h"
#include "driver/src/reader/FrontEnds.h"
#include "driver/src/reader/PortHold.h"

#include <array>
#include <ctime>
#include <filesystem>
#include <functional>
#include <list>
#include <optional>
#include <set>
#include <string>

namespace vorlix {

class VirtualReader final : public FrontEndReach {
public:
    using Locator = std::function<std::optional<std::filesystem::path>(std::string &error)>;
    using HostClock = std::function<std::time_t()>;

    static constexpr uint32_t kLibraryVersion = 1;
    static constexpr int kBaudRates[] = {9600, 14400, 19200, 28800, 38400, 57600, 115200};

    explicit VirtualReader(
        Locator locate, HostClock now = [] { return std::time(nullptr); });

    Status openPort(int port, int32_t baud);
    Status closePort();
    static Status libraryVersion(uint32_t *version);
    Status model(int icdev, uint8_t *text, uint8_t *length) const;
    Status deviceNumber(uint8_t *number2) const;
    Status setDeviceNumber(uint16_t number);
    Status beep(int icdev, uint8_t duration) const;
    Status setLight(int icdev, uint8_t colour);
    Status setAntenna(int icdev, uint8_t mode);
    Status selectProtocol(int icdev, uint8_t protocol);
    Status readClock(int icdev, uint8_t *record7, uint8_t *length) const;
    Status setClock(int icdev, const uint8_t *record7);

    // What the functions of the interfaces and the families reach (see
    // FrontEndReach); the front ends follow the protocol selectProtocol chose.
    Status deviceReady(int icdev) const override;
    TypeAField *typeAField() override;
    TypeBField *typeBField() override;
    VicinityField *vicinityField() override;
    ContactSlot *contactSlot() override;
    ContactSlot *samSlot() override;

    // Runs `run` as one command (see above). A command inside a command is
    // part of it. When the bench cannot be read or written the status says
    // so, the cards are as before, and the reason goes to stderr.
    Status command(const std::function<Status()> &run);

    // A command for the lifetime of the object, for callers that reach the
    // reader's functions directly; what failed at its end goes to stderr.
    class Command {
    public:
        explicit Command(VirtualReader &reader) : m_reader(reader), m_begun(reader.beginCommand()) {}
        ~Command() { m_reader.endCommand(Status::Ok); }
        Command(const Command &) = delete;
        Command &operator=(const Command &) = delete;
        // Not Ok when the command could not start from the bench.
        Status begun() const { return m_begun; }

    private:
        VirtualReader &m_reader;
        Status m_begun;
    };

private:
    static constexpr Place kReaderPlaces[] = {Place::Field, Place::Contact, Place::Sam};

    Status beginCommand();
    Status endCommand(Status status);
    Status startFromBench();
    std::string takeBenchChanges();
    std::string saveChanges();
    void restoreSnapshot();
    bool answersOn(int port, int32_t baud) const;
    Status holdPort(int port);
    std::list<CardRecord> &cardsIn(Place place);
    void layCards(Place place);
    void takeFieldChanges(std::list<CardRecord> &now);
    void report(const std::string &problem);

    Locator m_locate;
    HostClock m_now;
    std::optional<BenchStore> m_store;
    PortHold m_portHold;
    ReaderRecord m_readerState;
    // The cards on the reader, by place; their models hold references to
    // them, which a list keeps valid while cards come and go.
    std::array<std::list<CardRecord>, 3> m_cards;
    bool m_open = false;
    uint8_t m_protocol = 'A';
    FrontEnds m_frontEnds;
    std::string m_lastReport;
    // The benches this program has used: one that disappears is not made anew behind its back.
    std::set<std::filesystem::path> m_knownBenches;
    // The running command: how deep, whether it started from the bench, and
    // what the cards and the reader held when it began.
    int m_depth = 0;
    bool m_inTransaction = false;
    Status m_refusal = Status::Ok; // every device call's answer while a command could not start
    std::array<std::vector<std::vector<uint8_t>>, 3> m_memoryBefore;
    ReaderRecord m_readerBefore;
};

} // namespace vorlix
