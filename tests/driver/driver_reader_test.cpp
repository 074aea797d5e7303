// The virtual reader as the programs use it: opening the port on the bench,
// the reader's own functions and their kept state, the ISO 14443-A and Mifare
// functions on the demo card, raw frames, bad input, and persistence.
#include "DriverTestSupport.h"

#include "driver/src/bench/BenchStore.h"
#include "driver/src/bench/BenchJson.h"
#include "driver/tool/BenchTool.h"
#include "driver/src/cards/DemoBench.h"
#include "driver/src/air/TypeAFunctions.h"
#include "driver/src/reader/VirtualReaderEntries.h"

#include <functional>
#include <sstream>

namespace {

using namespace vorlix;
using namespace cardfacts;
using driver_test::hex;

const uint8_t kTransportKey[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

using driver_test::CapturedStderr;

class DriverReader : public ::testing::Test {
protected:
    std::filesystem::path benchPath() const { return m_folder / "bench.json"; }
    // The bench as JSON text: what it holds, whatever the store.
    std::string benchText() { return benchToJson(benchOnDisk()); }
    Bench benchOnDisk() {
        std::string error;
        std::optional<Bench> bench = BenchStore(benchPath()).load(error);
        EXPECT_TRUE(bench) << error;
        return bench.value_or(Bench{});
    }

    // The find card sequence of the Mifare Classic panels; the serial number.
    std::string findCard() {
        uint16_t atqa = 0;
        uint8_t serial[256] = {}, length = 0, sak = 0;
        if (m_reader.setAntenna(0, 0) != Status::Ok || m_reader.selectProtocol(0, 'A') != Status::Ok ||
            m_reader.setAntenna(0, 1) != Status::Ok)
            return "field";
        if (Status s = m_typeA->request(0, 0x52, &atqa); s != Status::Ok) return "request " + std::to_string(code(s));
        if (Status s = m_typeA->anticollision(0, 4, serial, &length); s != Status::Ok || length != 4)
            return "anticollision " + std::to_string(code(s));
        if (Status s = m_typeA->select(0, serial, 4, &sak); s != Status::Ok) return "select " + std::to_string(code(s));
        return toHex(serial, 4);
    }
    void openAndAuthenticate(uint8_t block = 4) {
        ASSERT_EQ(m_reader.openPort(0, 14400), Status::Ok);
        ASSERT_EQ(findCard(), "5C3E9A21");
        ASSERT_EQ(m_typeA->authenticate(0, 0x60, block, kTransportKey), Status::Ok);
    }
    std::string readBlock(uint8_t block) {
        uint8_t data[256] = {}, length = 0;
        Status s = m_typeA->read(0, block, data, &length);
        if (s != Status::Ok) return "status " + std::to_string(code(s));
        return length == 16 ? toHex(data, 16) : "length " + std::to_string(length);
    }

    driver_test::TempFolder m_folder;
    std::time_t m_now = 1710072000; // 2024-03-10 12:00:00 UTC
    VirtualReader m_reader = driver_test::readerOn(benchPath(), &m_now);
    driver_test::Entries<TypeAFunctions> m_typeA{m_reader};
};

TEST_F(DriverReader, TheFirstOpenCreatesTheDemoBenchAndFindsItsCard) {
    std::filesystem::path database = m_folder / "bench.db"; // beside the bench.json of earlier versions
    ASSERT_FALSE(std::filesystem::exists(database));
    ASSERT_EQ(m_reader.openPort(0, 14400), Status::Ok);
    EXPECT_TRUE(std::filesystem::exists(database));
    EXPECT_EQ(findCard(), "5C3E9A21");
    uint8_t text[1024] = {}, length = 0;
    ASSERT_EQ(m_reader.model(0, text, &length), Status::Ok);
    std::string model(reinterpret_cast<char *>(text), length);
    EXPECT_EQ(model, kDemoModel);
    EXPECT_EQ(model[5], 'F') << "the sixth character claims every card family";
}

TEST_F(DriverReader, AnswersOnTheBenchPortsAtTheRatesOfTheTable) {
    for (int port = 0; port <= 8; ++port)
        for (int baud : VirtualReader::kBaudRates)
            EXPECT_EQ(m_reader.openPort(port, baud), Status::Ok) << port << "@" << baud;
    EXPECT_EQ(m_reader.openPort(9, 14400), Status::NoReader);
    EXPECT_EQ(m_reader.openPort(-1, 14400), Status::NoReader);
    EXPECT_EQ(m_reader.openPort(1, 12345), Status::NoReader);
    EXPECT_EQ(m_reader.openPort(1, 0), Status::NoReader);
    uint8_t mark[2];
    EXPECT_EQ(m_reader.deviceNumber(mark), Status::PortClosed) << "a failed open leaves the port closed";
}

TEST_F(DriverReader, EveryDeviceCallFailsWhileThePortIsClosed) {
    uint8_t buffer[256] = {}, length = 0;
    uint16_t atqa = 0;
    int32_t value = 0;
    const uint8_t record[7] = {0x24, 0x03, 0x10, 0x07, 0x12, 0x00, 0x00};
    const std::vector<std::pair<const char *, std::function<Status()>>> calls = {
        {"rf_get_model", [&] { return m_reader.model(0, buffer, &length); }},
        {"rf_get_device_number", [&] { return m_reader.deviceNumber(buffer); }},
        {"rf_init_device_number", [&] { return m_reader.setDeviceNumber(7); }},
        {"rf_beep", [&] { return m_reader.beep(0, 10); }},
        {"rf_light", [&] { return m_reader.setLight(0, 1); }},
        {"rf_antenna_sta", [&] { return m_reader.setAntenna(0, 1); }},
        {"rf_init_type", [&] { return m_reader.selectProtocol(0, 'A'); }},
        {"ReadTime", [&] { return m_reader.readClock(0, buffer, &length); }},
        {"WriteTime", [&] { return m_reader.setClock(0, record); }},
        {"rf_request", [&] { return m_typeA->request(0, 0x52, &atqa); }},
        {"rf_anticoll", [&] { return m_typeA->anticollision(0, 4, buffer, &length); }},
        {"rf_select", [&] { return m_typeA->select(0, buffer, 4, buffer + 8); }},
        {"rf_ul_select", [&] { return m_typeA->selectUltraLight(0, buffer, &length); }},
        {"rf_halt", [&] { return m_typeA->halt(0); }},
        {"rf_transceive", [&] { return m_typeA->transceive(0, 0, buffer, 1, buffer, &length); }},
        {"rf_M1_authentication2", [&] { return m_typeA->authenticate(0, 0x60, 4, kTransportKey); }},
        {"rf_M1_read", [&] { return m_typeA->read(0, 4, buffer, &length); }},
        {"rf_M1_write", [&] { return m_typeA->write(0, 4, buffer); }},
        {"rf_ul_write", [&] { return m_typeA->writeUltraLight(0, 4, buffer); }},
        {"rf_M1_initval", [&] { return m_typeA->initValue(0, 5, 1); }},
        {"rf_M1_readval", [&] { return m_typeA->readValue(0, 5, &value); }},
        {"rf_M1_increment", [&] { return m_typeA->changeValue(0, ValueOperation::Increment, 5, 1); }},
        {"rf_M1_decrement", [&] { return m_typeA->changeValue(0, ValueOperation::Decrement, 5, 1); }},
    };
    for (const auto &[name, call] : calls) EXPECT_EQ(call(), Status::PortClosed) << name << " before opening";
    ASSERT_EQ(m_reader.openPort(0, 14400), Status::Ok);
    ASSERT_EQ(m_reader.closePort(), Status::Ok);
    for (const auto &[name, call] : calls) EXPECT_EQ(call(), Status::PortClosed) << name << " after closing";
    EXPECT_EQ(m_reader.closePort(), Status::PortClosed);
    uint32_t version = 0;
    EXPECT_EQ(m_reader.libraryVersion(&version), Status::Ok) << "the library's version is no device call";
    EXPECT_EQ(version, VirtualReader::kLibraryVersion);
}

TEST_F(DriverReader, OnlyTheReadersAddressAnswers) {
    ASSERT_EQ(m_reader.openPort(0, 14400), Status::Ok);
    uint16_t atqa = 0;
    EXPECT_EQ(m_reader.beep(1, 10), Status::NoReader);
    EXPECT_EQ(m_typeA->request(-1, 0x52, &atqa), Status::NoReader);
}

TEST_F(DriverReader, AWrittenBlockIsThereForTheNextProgram) {
    openAndAuthenticate();
    EXPECT_EQ(readBlock(4), "00000000000000000000000000000000");
    std::vector<uint8_t> data = hex("0102030405060708090A0B0C0D0E0F10");
    ASSERT_EQ(m_typeA->write(0, 4, data.data()), Status::Ok);
    EXPECT_EQ(readBlock(4), "0102030405060708090A0B0C0D0E0F10");

    VirtualReader next = driver_test::readerOn(benchPath());
    driver_test::Entries<TypeAFunctions> nextTypeA(next);
    ASSERT_EQ(next.openPort(3, 115200), Status::Ok);
    uint16_t atqa = 0;
    uint8_t serial[256], length = 0, sak = 0, read[256];
    ASSERT_EQ(nextTypeA->request(0, 0x52, &atqa), Status::Ok);
    ASSERT_EQ(nextTypeA->anticollision(0, 4, serial, &length), Status::Ok);
    ASSERT_EQ(nextTypeA->select(0, serial, 4, &sak), Status::Ok);
    EXPECT_EQ(sak, 0x08);
    ASSERT_EQ(nextTypeA->authenticate(0, 0x60, 4, kTransportKey), Status::Ok);
    ASSERT_EQ(nextTypeA->read(0, 4, read, &length), Status::Ok);
    EXPECT_EQ(toHex(read, 16), "0102030405060708090A0B0C0D0E0F10");
}

TEST_F(DriverReader, PurseOperationsKeepTheValueBlockFormat) {
    openAndAuthenticate();
    int32_t value = 0;
    ASSERT_EQ(m_typeA->initValue(0, 5, 100), Status::Ok);
    EXPECT_EQ(readBlock(5), "64000000" "9BFFFFFF" "64000000" "05FA05FA");
    ASSERT_EQ(m_typeA->changeValue(0, ValueOperation::Increment, 5, 20), Status::Ok);
    ASSERT_EQ(m_typeA->changeValue(0, ValueOperation::Decrement, 5, 50), Status::Ok);
    ASSERT_EQ(m_typeA->readValue(0, 5, &value), Status::Ok);
    EXPECT_EQ(value, 70);
    EXPECT_EQ(m_typeA->readValue(0, 6, &value), Status::NotValueBlock) << "a blank block is no value";
    EXPECT_EQ(m_typeA->changeValue(0, ValueOperation::Increment, 6, 1), Status::NotValueBlock);
    openAndAuthenticate();
    EXPECT_EQ(m_typeA->changeValue(0, ValueOperation::Increment, 5, -5), Status::BadArgument);
    std::string trailer = readBlock(7);
    EXPECT_EQ(m_typeA->initValue(0, 7, 1), Status::Refused) << "a value never goes into a trailer";
    EXPECT_EQ(readBlock(7), trailer);
    EXPECT_EQ(m_typeA->readValue(0, 5, &value), Status::Ok);
    EXPECT_EQ(value, 70);
}

TEST_F(DriverReader, BadInputChangesNothing) {
    openAndAuthenticate();
    std::string before = benchText();
    uint8_t buffer[256] = {}, length = 0;
    const std::vector<std::pair<const char *, std::function<Status()>>> calls = {
        {"model without text", [&] { return m_reader.model(0, nullptr, &length); }},
        {"model without length", [&] { return m_reader.model(0, buffer, nullptr); }},
        {"device number", [&] { return m_reader.deviceNumber(nullptr); }},
        {"light 4", [&] { return m_reader.setLight(0, 4); }},
        {"antenna 2", [&] { return m_reader.setAntenna(0, 2); }},
        {"protocol Z", [&] { return m_reader.selectProtocol(0, 'Z'); }},
        {"clock without record", [&] { return m_reader.readClock(0, nullptr, &length); }},
        {"clock without length", [&] { return m_reader.readClock(0, buffer, nullptr); }},
        {"set clock", [&] { return m_reader.setClock(0, nullptr); }},
        {"request without answer", [&] { return m_typeA->request(0, 0x52, nullptr); }},
        {"request mode 0x27", [&] { uint16_t a; return m_typeA->request(0, 0x27, &a); }},
        {"anticollision count 5", [&] { return m_typeA->anticollision(0, 5, buffer, &length); }},
        {"anticollision without serial", [&] { return m_typeA->anticollision(0, 4, nullptr, &length); }},
        {"select of 7 bytes", [&] { return m_typeA->select(0, buffer, 7, buffer + 8); }},
        {"select without serial", [&] { return m_typeA->select(0, nullptr, 4, buffer); }},
        {"select without SAK", [&] { return m_typeA->select(0, buffer, 4, nullptr); }},
        {"UltraLight select", [&] { return m_typeA->selectUltraLight(0, nullptr, &length); }},
        {"authenticate key type 0x62", [&] { return m_typeA->authenticate(0, 0x62, 4, kTransportKey); }},
        {"authenticate without key", [&] { return m_typeA->authenticate(0, 0x60, 4, nullptr); }},
        {"authenticate block 64", [&] { return m_typeA->authenticate(0, 0x60, 64, kTransportKey); }},
        {"read block 64", [&] { return m_typeA->read(0, 64, buffer, &length); }},
        {"read without data", [&] { return m_typeA->read(0, 4, nullptr, &length); }},
        {"read without length", [&] { return m_typeA->read(0, 4, buffer, nullptr); }},
        {"write block 200", [&] { return m_typeA->write(0, 200, buffer); }},
        {"write without data", [&] { return m_typeA->write(0, 4, nullptr); }},
        {"page write without data", [&] { return m_typeA->writeUltraLight(0, 4, nullptr); }},
        {"value init block 64", [&] { return m_typeA->initValue(0, 64, 1); }},
        {"value read without value", [&] { return m_typeA->readValue(0, 5, nullptr); }},
        {"increment block 255", [&] { return m_typeA->changeValue(0, ValueOperation::Increment, 255, 1); }},
        {"transceive of nothing", [&] { return m_typeA->transceive(0, 0, buffer, 0, buffer, &length); }},
        {"transceive of 254 bytes", [&] { return m_typeA->transceive(0, 0, buffer, 254, buffer, &length); }},
        {"transceive CRC flag 2", [&] { return m_typeA->transceive(0, 2, buffer, 2, buffer, &length); }},
        {"transceive without data", [&] { return m_typeA->transceive(0, 0, nullptr, 1, buffer, &length); }},
        {"transceive without answer", [&] { return m_typeA->transceive(0, 0, buffer, 1, nullptr, &length); }},
    };
    for (const auto &[name, call] : calls) EXPECT_EQ(call(), Status::BadArgument) << name;
    EXPECT_EQ(benchText(), before);
    EXPECT_EQ(readBlock(4), "00000000000000000000000000000000") << "the session survived";
}

TEST_F(DriverReader, TheReadersKeptStateOutlivesTheProgram) {
    ASSERT_EQ(m_reader.openPort(0, 14400), Status::Ok);
    ASSERT_EQ(m_reader.setDeviceNumber(0x3412), Status::Ok);
    ASSERT_EQ(m_reader.setLight(0, 2), Status::Ok);
    const uint8_t record[7] = {0x25, 0x12, 0x24, 0x03, 0x23, 0x59, 0x58};
    ASSERT_EQ(m_reader.setClock(0, record), Status::Ok);
    ASSERT_EQ(m_reader.setAntenna(0, 0), Status::Ok);
    Bench disk = benchOnDisk();
    EXPECT_EQ(disk.reader.deviceNumber, 0x3412);
    EXPECT_EQ(disk.reader.light, 2);
    EXPECT_FALSE(disk.reader.antennaOn);
    ASSERT_EQ(m_reader.closePort(), Status::Ok) << "the program ends, and with it its hold on the port";

    VirtualReader next = driver_test::readerOn(benchPath(), &m_now);
    driver_test::Entries<TypeAFunctions> nextTypeA(next);
    ASSERT_EQ(next.openPort(0, 14400), Status::Ok);
    uint8_t mark[2], clock[7], length = 0;
    ASSERT_EQ(next.deviceNumber(mark), Status::Ok);
    EXPECT_EQ(toHex(mark, 2), "1234") << "first byte low, second high";
    ASSERT_EQ(next.readClock(0, clock, &length), Status::Ok);
    EXPECT_EQ(toHex(clock, 7), "25122403235958");
    uint16_t atqa = 0;
    EXPECT_EQ(nextTypeA->request(0, 0x52, &atqa), Status::NoCard) << "the antenna is still off";
    ASSERT_EQ(next.setAntenna(0, 1), Status::Ok);
    EXPECT_EQ(nextTypeA->request(0, 0x52, &atqa), Status::Ok);
}

TEST_F(DriverReader, TheClockRunsWithTheHostClock) {
    ASSERT_EQ(m_reader.openPort(0, 14400), Status::Ok);
    // 2025-12-24 is a Wednesday; the weekday given is the reader's to work out.
    const uint8_t record[7] = {0x25, 0x12, 0x24, 0x07, 0x23, 0x59, 0x58};
    ASSERT_EQ(m_reader.setClock(0, record), Status::Ok);
    uint8_t clock[7], length = 0;
    ASSERT_EQ(m_reader.readClock(0, clock, &length), Status::Ok);
    EXPECT_EQ(length, 7);
    EXPECT_EQ(toHex(clock, 7), "25122403235958");
    m_now += 5;
    ASSERT_EQ(m_reader.readClock(0, clock, &length), Status::Ok);
    EXPECT_EQ(toHex(clock, 7), "25122504000003");
    const uint8_t nineteenFiftyOne[7] = {0x51, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00};
    ASSERT_EQ(m_reader.setClock(0, nineteenFiftyOne), Status::Ok);
    ASSERT_EQ(m_reader.readClock(0, clock, &length), Status::Ok);
    EXPECT_EQ(toHex(clock, 7), "51010101000000") << "1 January 1951 was a Monday";
}

TEST_F(DriverReader, AClockRecordThatIsNoDateIsRefused) {
    ASSERT_EQ(m_reader.openPort(0, 14400), Status::Ok);
    std::string before = benchText();
    // Not BCD, month 13, month 0, 30 February, 29 February 2023, weekday 0 and 8,
    // hour 24, minute 60, second 60.
    const char *records[] = {"250A2403235958", "25132403235958", "25000103000000", "25023001000000",
                             "23022901000000", "25122400235958", "25122408235958", "25122403245958",
                             "25122403236058", "25122403235960"};
    for (const char *record : records) {
        std::vector<uint8_t> r = hex(record);
        EXPECT_EQ(m_reader.setClock(0, r.data()), Status::BadArgument) << record;
    }
    std::vector<uint8_t> leapDay = hex("24022904120000");
    EXPECT_EQ(m_reader.setClock(0, leapDay.data()), Status::Ok);
    EXPECT_NE(benchText(), before);
}

TEST_F(DriverReader, TheCardHearsNothingWithTheCarrierOffOrAnotherProtocol) {
    ASSERT_EQ(m_reader.openPort(0, 14400), Status::Ok);
    uint16_t atqa = 0;
    ASSERT_EQ(m_reader.setAntenna(0, 0), Status::Ok);
    EXPECT_EQ(m_typeA->request(0, 0x52, &atqa), Status::NoCard);
    ASSERT_EQ(m_reader.setAntenna(0, 1), Status::Ok);
    ASSERT_EQ(m_reader.selectProtocol(0, 'B'), Status::Ok);
    EXPECT_EQ(m_typeA->request(0, 0x52, &atqa), Status::NoCard);
    ASSERT_EQ(m_reader.selectProtocol(0, 'A'), Status::Ok);
    EXPECT_EQ(m_typeA->request(0, 0x52, &atqa), Status::Ok);
    EXPECT_EQ(atqa, 0x0004);
}

TEST_F(DriverReader, AHaltedCardWakesOnlyToWakeUp) {
    openAndAuthenticate();
    ASSERT_EQ(m_typeA->halt(0), Status::Ok);
    EXPECT_EQ(m_typeA->authenticate(0, 0x60, 4, kTransportKey), Status::NoCard) << "no card is selected";
    uint16_t atqa = 0;
    EXPECT_EQ(m_typeA->request(0, 0x26, &atqa), Status::NoCard);
    EXPECT_EQ(m_typeA->request(0, 0x52, &atqa), Status::Ok);
}

TEST_F(DriverReader, AFailedCommandEndsTheSession) {
    openAndAuthenticate();
    EXPECT_EQ(readBlock(8), "status " + std::to_string(code(Status::Refused))) << "sector 2 is not open";
    EXPECT_EQ(readBlock(4), "status " + std::to_string(code(Status::NoCard)));
    const uint8_t wrong[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(findCard(), "5C3E9A21");
    EXPECT_EQ(m_typeA->authenticate(0, 0x60, 4, wrong), Status::AuthFailed);
    EXPECT_EQ(m_typeA->authenticate(0, 0x60, 4, kTransportKey), Status::NoCard);
}

struct RawCase {
    const char *what;
    const char *send;
    uint8_t crcFlag;
    Status status;
    const char *answer;
};

TEST_F(DriverReader, RawFramesReachTheCardWithOrWithoutTheReadersCrc) {
    ASSERT_EQ(m_reader.openPort(0, 14400), Status::Ok);
    // In order: each step builds on the card state the one before left.
    const RawCase steps[] = {
        {"REQA with a CRC is no short frame", "26", 1, Status::NoCard, ""},
        {"REQA", "26", 0, Status::Ok, "0400"},
        {"anticollision", "9320", 0, Status::Ok, "5C3E9A21D9"},
        {"anticollision, two bytes known", "93405C3E", 0, Status::Ok, "9A21D9"},
        {"select, CRC by the reader", "93705C3E9A21D9", 1, Status::Ok, "08"},
        {"halt: a halted card says nothing", "5000", 1, Status::NoCard, ""},
        {"REQA does not wake it", "26", 0, Status::NoCard, ""},
        {"WUPA does", "52", 0, Status::Ok, "0400"},
        {"select with the CRC in the data", "93705C3E9A21D9" "DAB2", 0, Status::Ok, "08" "B6DD"},
        {"a read outside a session is refused", "3004", 1, Status::Ok, "04"},
    };
    for (const RawCase &step : steps) {
        std::vector<uint8_t> data = hex(step.send);
        uint8_t answer[256] = {}, length = 0;
        Status s = m_typeA->transceive(0, step.crcFlag, data.data(), static_cast<int>(data.size()), answer, &length);
        EXPECT_EQ(s, step.status) << step.what;
        if (s == Status::Ok) {
            EXPECT_EQ(toHex(answer, length), step.answer) << step.what;
        }
    }
}

TEST_F(DriverReader, ARawAuthenticationGetsTheChallengeAndABadCrcTheNak) {
    ASSERT_EQ(m_reader.openPort(0, 14400), Status::Ok);
    struct Case {
        const char *what;
        const char *send;
        uint8_t crcFlag;
        size_t answerLength;
        const char *answer; // when known
    };
    const Case cases[] = {
        {"authentication, CRC by the reader", "6004", 1, 4, nullptr},
        {"authentication with key B, CRC in the data", "6104" "0924", 0, 4, nullptr},
        {"a read with a wrong CRC", "3004" "26EF", 0, 1, "05"},
        {"a read without its CRC", "3004", 0, 1, "05"},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(findCard(), "5C3E9A21") << c.what;
        std::vector<uint8_t> data = hex(c.send);
        uint8_t answer[256] = {}, length = 0;
        ASSERT_EQ(m_typeA->transceive(0, c.crcFlag, data.data(), static_cast<int>(data.size()), answer, &length),
                  Status::Ok)
            << c.what;
        EXPECT_EQ(length, c.answerLength) << c.what;
        if (c.answer) {
            EXPECT_EQ(toHex(answer, length), c.answer) << c.what;
        }
    }
}

class DriverReaderWithCards : public DriverReader {
protected:
    void lay(std::vector<CardRecord> cards) {
        Bench bench = demoBench();
        bench.cards = std::move(cards);
        ASSERT_EQ(BenchStore(benchPath()).replace(bench), "");
        ASSERT_EQ(m_reader.openPort(0, 14400), Status::Ok);
    }
    Status raw(const char *send, uint8_t crcFlag, std::string *answer = nullptr) {
        std::vector<uint8_t> data = hex(send);
        uint8_t buffer[256] = {}, length = 0;
        Status s = m_typeA->transceive(0, crcFlag, data.data(), static_cast<int>(data.size()), buffer, &length);
        if (answer) *answer = toHex(buffer, length);
        return s;
    }
};

TEST_F(DriverReaderWithCards, CardsAnsweringTogetherCollideInARawExchange) {
    lay({blankCard(kMifare1K, hex("11223344"), "a", Place::Field),
         blankCard(kMifare1K, hex("11223345"), "b", Place::Field)});
    std::string answer;
    ASSERT_EQ(raw("26", 0, &answer), Status::Ok);
    EXPECT_EQ(answer, "0400") << "the same ATQA from both";
    EXPECT_EQ(raw("9320", 0), Status::Collision);
    EXPECT_EQ(raw("9350112233", 0), Status::Collision) << "still together after three bytes";
    EXPECT_EQ(raw("936011223345", 0, &answer), Status::Ok) << "once the UIDs part, one card answers";
    EXPECT_EQ(answer, "45") << "the BCC";
}

TEST_F(DriverReaderWithCards, TheReadersRequestTakesCollidedAtqasAsTheyCome) {
    lay({blankCard(kMifare1K, hex("11223344"), "a", Place::Field),
         blankCard(kMifare4K, hex("55667788"), "b", Place::Field)});
    EXPECT_EQ(raw("26", 0), Status::Collision) << "a raw exchange says so";
    ASSERT_EQ(raw("26", 0), Status::NoCard) << "both were ready: the request sent them to idle";
    uint16_t atqa = 0;
    ASSERT_EQ(m_typeA->request(0, 0x26, &atqa), Status::Ok);
    EXPECT_EQ(atqa, 0x0006);
}

TEST_F(DriverReaderWithCards, AnUltraLightIsSelectedReadAndWrittenPageByPage) {
    lay({blankCard(kUltraLight, hex("04A35B12C46F80"), "ul", Place::Field)});
    uint16_t atqa = 0;
    uint8_t serial[256] = {}, length = 0, data[256] = {};
    ASSERT_EQ(m_typeA->request(0, 0x52, &atqa), Status::Ok);
    EXPECT_EQ(atqa, 0x0044);
    ASSERT_EQ(m_typeA->selectUltraLight(0, serial, &length), Status::Ok);
    EXPECT_EQ(toHex(serial, length), "04A35B12C46F80");
    const uint8_t page[4] = {0xCA, 0xFE, 0xF0, 0x0D};
    ASSERT_EQ(m_typeA->writeUltraLight(0, 5, page), Status::Ok);
    EXPECT_EQ(m_typeA->writeUltraLight(0, 16, page), Status::BadArgument);
    ASSERT_EQ(m_typeA->read(0, 4, data, &length), Status::Ok);
    EXPECT_EQ(toHex(data, length), "00000000CAFEF00D0000000000000000");
    EXPECT_EQ(m_typeA->authenticate(0, 0x60, 4, kTransportKey), Status::Refused) << "an UltraLight has no keys";
    ASSERT_EQ(raw("52", 0), Status::Ok);
    std::string answer;
    ASSERT_EQ(raw("9320", 0, &answer), Status::Ok);
    ASSERT_EQ(raw(("9370" + answer).c_str(), 1, &answer), Status::Ok);
    EXPECT_EQ(answer, "04");
    ASSERT_EQ(raw("9520", 0, &answer), Status::Ok);
    ASSERT_EQ(raw(("9570" + answer).c_str(), 1, &answer), Status::Ok);
    EXPECT_EQ(answer, "00");
    ASSERT_EQ(raw("A20601020304", 1, &answer), Status::Ok);
    EXPECT_EQ(answer, "0A") << "ACK";
    ASSERT_EQ(raw("3005", 1, &answer), Status::Ok);
    EXPECT_EQ(answer, "CAFEF00D010203040000000000000000");
    EXPECT_EQ(toHex(benchOnDisk().cards[0].memory.data() + 20, 8), "CAFEF00D01020304") << "both writes were saved";
}

TEST_F(DriverReader, ACorruptBenchIsReportedOnceRefusedAndLeftAlone) {
    // A JSON bench of an earlier version that is cut short: nothing is made of it.
    driver_test::writeText(benchPath(), "{\"version\": 1, \"reader\": ");
    CapturedStderr err;
    EXPECT_EQ(m_reader.openPort(0, 14400), Status::BenchError);
    EXPECT_EQ(m_reader.openPort(0, 14400), Status::BenchError);
    std::string said = err.text();
    EXPECT_NE(said.find(benchPath().string()), std::string::npos) << said;
    EXPECT_EQ(said.find("vorlix:"), said.rfind("vorlix:")) << "once: " << said;
    EXPECT_EQ(driver_test::fileText(benchPath()), "{\"version\": 1, \"reader\": ");
    EXPECT_FALSE(std::filesystem::exists(m_folder / "bench.db"));
    BenchStore(benchPath()).replace(demoBench());
    EXPECT_EQ(m_reader.openPort(0, 14400), Status::Ok);
}

TEST_F(DriverReader, ABenchRemovedWhileTheProgramRunsIsReportedAndNeverMadeAgainBehindItsBack) {
    openAndAuthenticate();
    CapturedStderr err;
    std::filesystem::path database = m_folder / "bench.db";
    ASSERT_TRUE(std::filesystem::remove(database));
    std::vector<uint8_t> data(16, 0x77);
    EXPECT_EQ(m_typeA->write(0, 4, data.data()), Status::BenchError);
    EXPECT_EQ(m_reader.setLight(0, 3), Status::BenchError);
    EXPECT_NE(err.text().find("was removed or replaced"), std::string::npos) << err.text();
    EXPECT_EQ(m_reader.openPort(0, 14400), Status::BenchError) << "no demo set behind the operator's back";
    EXPECT_NE(err.text().find("has gone since this program opened it"), std::string::npos) << err.text();
    EXPECT_FALSE(std::filesystem::exists(database));
    ASSERT_EQ(BenchTool(benchPath(), std::cout, std::cerr).run({"reset"}), BenchTool::kDone);
    EXPECT_EQ(m_reader.openPort(0, 14400), Status::Ok) << "a bench made by the operator is taken";
}

TEST_F(DriverReader, ChangesVorlixBenchMadeMeanwhileAreKeptAndSeenAtTheNextOpen) {
    openAndAuthenticate();
    std::ostringstream out, err;
    ASSERT_EQ(BenchTool(benchPath(), out, err).run({"place", "demo-ul", "field"}), BenchTool::kDone) << err.str();
    std::vector<uint8_t> data(16, 0x42);
    ASSERT_EQ(m_typeA->write(0, 4, data.data()), Status::Ok);
    Bench disk = benchOnDisk();
    EXPECT_EQ(disk.cardNamed("demo-ul")->place, Place::Field);
    EXPECT_EQ(toHex(disk.cardNamed("demo-1k")->memory.data() + 64, 16), toHex(data));
    // The field changes at the next open: now the two cards answer together.
    uint16_t atqa = 0;
    ASSERT_EQ(m_reader.openPort(0, 14400), Status::Ok);
    ASSERT_EQ(m_typeA->request(0, 0x52, &atqa), Status::Ok);
    EXPECT_EQ(atqa, 0x0044 | 0x0004);
}

TEST_F(DriverReader, AWriteToACardNoLongerOnTheBenchFindsNoCard) {
    openAndAuthenticate();
    Bench other = demoBench();
    other.cards.erase(other.cards.begin());
    ASSERT_EQ(BenchStore(benchPath()).replace(other), "");
    std::vector<uint8_t> data(16, 0x42);
    EXPECT_EQ(m_typeA->write(0, 4, data.data()), Status::NoCard);
    EXPECT_EQ(benchToJson(benchOnDisk()), benchToJson(other));
}

// The virtual reader behind the Reader interface, as the C entry points reach
// it: each entry answers its status code, and one that writes a card is one
// command whose change reaches the bench.
TEST(DriverReaderInterface, TheVirtualReaderAnswersEveryEntryWithItsStatusCode) {
    driver_test::TempFolder folder;
    std::filesystem::path bench = folder / "bench.db";
    ASSERT_EQ(BenchStore(bench).replace(demoBench()), "");
    VirtualReaderEntries entries([bench](std::string &) { return std::optional<std::filesystem::path>(bench); });
    Reader &reader = entries;
    uint16_t atqa = 0;
    uint8_t serial[256] = {}, length = 0, sak = 0;
    EXPECT_EQ(reader.rf_request(0, 0x52, &atqa), code(Status::PortClosed));
    ASSERT_EQ(reader.open(0, 14400), 0);
    ASSERT_EQ(reader.rf_init_type(0, 'A'), 0);
    ASSERT_EQ(reader.rf_request(0, 0x52, &atqa), 0);
    ASSERT_EQ(reader.rf_anticoll(0, 4, serial, &length), 0);
    EXPECT_EQ(toHex(serial, length), "5C3E9A21");
    ASSERT_EQ(reader.rf_select(0, serial, 4, &sak), 0);
    ASSERT_EQ(reader.rf_M1_authentication2(0, 0x60, 4, kTransportKey), 0);
    const std::vector<uint8_t> data = hex("00112233445566778899AABBCCDDEEFF");
    ASSERT_EQ(reader.rf_M1_write(0, 4, data.data()), 0);
    std::string error;
    std::optional<Bench> onDisk = BenchStore(bench).load(error);
    ASSERT_TRUE(onDisk) << error;
    const std::vector<uint8_t> &memory = onDisk->cardNamed("demo-1k")->memory;
    EXPECT_EQ(std::vector<uint8_t>(memory.begin() + 64, memory.begin() + 80), data);
    EXPECT_EQ(reader.close(), 0);
    EXPECT_EQ(reader.close(), code(Status::PortClosed));
}

} // namespace
