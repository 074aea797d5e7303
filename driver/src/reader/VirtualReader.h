// The virtual reader: the serial port it answers on, its own functions
// (model, device number, beeper, light, antenna, protocol, clock) and the
// cards in its field and slots, all as the bench file describes them. Opening the port
// loads the bench afresh; a bench file another program changed meanwhile
// (vorlix-bench laying a card on the reader) is taken at the next request or
// field activation. Every change to the reader's kept state or to a card is
// made against the file as it is then and written back at once. As with a
// real serial port, a port one program has open is busy for the others.
// Every device call fails while the port is closed.
#pragma once

#include "driver/src/bench/BenchFile.h"
#include "driver/src/bench/FileLock.h"
#include "driver/src/common/Status.h"
#include "driver/src/reader/FrontEnds.h"

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace vorlix {

class VirtualReader {
public:
    using Locator = std::function<std::optional<std::filesystem::path>(std::string &error)>;
    using HostClock = std::function<std::time_t()>;

    static constexpr uint32_t kLibraryVersion = 1;
    static constexpr int kBaudRates[] = {9600, 14400, 19200, 28800, 38400, 57600, 115200};

    explicit VirtualReader(
        Locator locate, HostClock now = [] { return std::time(nullptr); });

    Status openPort(int port, int32_t baud);
    Status closePort();
    Status libraryVersion(uint32_t *version) const;
    Status model(int icdev, uint8_t *text, uint8_t *length) const;
    Status deviceNumber(uint8_t *number2) const;
    Status setDeviceNumber(uint16_t number);
    Status beep(int icdev, uint8_t duration) const;
    Status setLight(int icdev, uint8_t colour);
    Status setAntenna(int icdev, uint8_t mode);
    Status selectProtocol(int icdev, uint8_t protocol);
    Status readClock(int icdev, uint8_t *record7, uint8_t *length) const;
    Status setClock(int icdev, const uint8_t *record7);

    // Ok when the port is open and the address is the reader's (0).
    Status deviceReady(int icdev) const;
    // The front end the protocol chosen with selectProtocol reaches, when it
    // is this one: 'A' type A; 'B', 'r' and 's' type B; '1' ISO 15693.
    TypeAField *typeAField();
    TypeBField *typeBField();
    VicinityField *vicinityField();
    // The slots, while the port is open.
    ContactSlot *contactSlot();
    ContactSlot *samSlot();
    // Runs a command that may change the card against the bench file as it
    // is now, and saves what it changed; when that fails the card is as
    // before and the status says so (the reason goes to stderr).
    Status changeCard(CardRecord &card, const std::function<Status()> &command);
    // Takes the bench file anew when another program has changed it since.
    void noticeBenchChanges();

private:
    bool answersOn(const Bench &bench, int port, int32_t baud) const;
    Status holdPort(int port);
    void layCardsInField();
    template <class Change> Status changeKeptState(Change change);
    bool saveReaderState();
    void report(const std::string &problem);

    Locator m_locate;
    HostClock m_now;
    std::optional<BenchFile> m_file;
    std::optional<FileLock> m_portLock;
    Bench m_bench;
    bool m_open = false;
    uint8_t m_protocol = 'A';
    FrontEnds m_frontEnds;
    std::string m_lastReport;
};

} // namespace vorlix
