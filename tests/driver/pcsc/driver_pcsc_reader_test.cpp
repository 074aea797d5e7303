// The PC/SC reader end to end: cards of a temporary bench served through
// vpcd, the real pcscd, libpcsclite and the reader class, each case checking
// what reaches the bench file; an independent client (pyscard) reading the
// same card; and the failures a PC/SC reader meets: the service stopped
// during a session, the card removed between two calls or reset by another
// program, the reader held by another program, a reader name that is not there.
#include "driver/pcsc/PcscBench.h"
#include "driver/pcsc/PcscService.h"
#include "driver/src/air/SlotFunctions.h"
#include "driver/src/air/SmartCardFunctions.h"
#include "driver/src/air/TypeBFunctions.h"
#include "driver/src/pcsc/PcscReader.h"
#include "driver/src/pcsc/VpcdServer.h"

#include <winscard.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

using driver_test::hex;
using pcsc_test::PcscService;
using vorlix::PcscReader;
using vorlix::Place;
using vorlix::Status;
using vorlix::toHex;
using vorlix::code;
using namespace std::chrono_literals;

::testing::Environment *const g_service = ::testing::AddGlobalTestEnvironment(new PcscService);

// A virtual reader of its own on the bench, presenting the card in `place`
// at a vpcd slot from a thread, until the object ends.
class Server {
public:
    Server(const std::filesystem::path &bench, Place place, uint16_t vpcdPort, int benchPort)
        : m_reader([bench](std::string &) { return std::optional<std::filesystem::path>(bench); }) {
        EXPECT_EQ(m_reader.openPort(benchPort, 115200), Status::Ok);
        m_card = std::make_unique<vorlix::CardAsPcsc>(m_reader, place);
        m_server = std::make_unique<vorlix::VpcdServer>(*m_card, "127.0.0.1", vpcdPort, m_log);
        m_thread = std::thread([this] { m_server->run(m_stop); });
    }
    ~Server() {
        m_stop = true;
        m_thread.join();
    }

private:
    vorlix::VirtualReader m_reader;
    std::unique_ptr<vorlix::CardAsPcsc> m_card;
    std::ostringstream m_log;
    std::unique_ptr<vorlix::VpcdServer> m_server;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Whether the PC/SC reader shows a card (or none), within a few seconds.
bool readerShows(const std::string &name, bool card) { return testing_support::PcscDaemon::ReaderShows(name, card); }

class PcscReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PcscService::instance->whyNot().empty()) GTEST_SKIP() << PcscService::instance->whyNot();
    }

    const std::string &fieldSlot() const { return PcscService::instance->slot(0); }
    const std::string &contactSlot() const { return PcscService::instance->slot(1); }

    // The bench with `laid`, the field's card served on the first slot and
    // the contact slot's (if any) on the second; a reader open on them.
    void serve(const std::map<std::string, Place> &laid) {
        // The cards of an earlier case are gone first.
        ASSERT_TRUE(readerShows(fieldSlot(), false));
        ASSERT_TRUE(readerShows(contactSlot(), false));
        m_bench = std::make_unique<pcsc_test::PcscBench>(laid);
        m_fieldServer = std::make_unique<Server>(m_bench->path(), Place::Field, 35963, 7);
        m_contactServer = std::make_unique<Server>(m_bench->path(), Place::Contact, 35964, 8);
        for (const auto &[name, place] : laid) {
            if (place == Place::Field) {
                ASSERT_TRUE(readerShows(fieldSlot(), true)) << name;
            }
            if (place == Place::Contact) {
                ASSERT_TRUE(readerShows(contactSlot(), true)) << name;
            }
        }
        m_reader = std::make_unique<PcscReader>(PcscReader::Names{fieldSlot(), contactSlot(), ""}, 1500ms);
        ASSERT_EQ(m_reader->open(1, 115200), 0);
    }

    void TearDown() override {
        m_reader.reset();
        m_fieldServer.reset();
        m_contactServer.reset();
        if (PcscService::instance->whyNot().empty()) {
            readerShows(fieldSlot(), false);
            readerShows(contactSlot(), false);
        }
    }

    std::vector<uint8_t> findCard() {
        uint16_t atq = 0xFFFF;
        uint8_t uid[10], length = 0, sak = 0xFF;
        EXPECT_EQ(m_reader->rf_request(0, 0x52, &atq), 0);
        EXPECT_EQ(m_reader->rf_anticoll(0, 0, uid, &length), 0);
        EXPECT_EQ(m_reader->rf_select(0, uid, length, &sak), 0);
        return {uid, uid + length};
    }

    std::unique_ptr<pcsc_test::PcscBench> m_bench;
    std::unique_ptr<Server> m_fieldServer, m_contactServer;
    std::unique_ptr<PcscReader> m_reader;
};

const uint8_t kTransportKey[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Find, authenticate, read, write and the purse on a Mifare 1K, each write
// reaching the bench file.
TEST_F(PcscReaderTest, MifareClassicFindAuthenticateReadWriteAndPurse) {
    serve({{"demo-1k", Place::Field}});
    EXPECT_EQ(toHex(findCard()), toHex(m_bench->card("demo-1k").uid));
    const uint8_t wrongKey[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(m_reader->rf_M1_authentication2(0, 0x60, 8, wrongKey), code(Status::AuthFailed));
    ASSERT_EQ(m_reader->rf_M1_authentication2(0, 0x60, 4, kTransportKey), 0);
    uint8_t written[16], read[16], length = 0;
    for (int i = 0; i < 16; ++i) written[i] = static_cast<uint8_t>(0xA0 + i);
    ASSERT_EQ(m_reader->rf_M1_write(0, 4, written), 0);
    ASSERT_EQ(m_reader->rf_M1_read(0, 4, read, &length), 0);
    EXPECT_EQ(toHex({read, read + length}), toHex({written, written + 16}));
    EXPECT_EQ(toHex(m_bench->block("demo-1k", 4)), toHex({written, written + 16}));

    int32_t value = 0;
    ASSERT_EQ(m_reader->rf_M1_initval(0, 5, 100), 0);
    ASSERT_EQ(m_reader->rf_M1_increment(0, 5, 20), 0);
    ASSERT_EQ(m_reader->rf_M1_decrement(0, 5, 50), 0);
    ASSERT_EQ(m_reader->rf_M1_readval(0, 5, &value), 0);
    EXPECT_EQ(value, 70);
    // 70 = 46h: the value, its inverse, the value, then the address 05 FA 05 FA.
    EXPECT_EQ(toHex(m_bench->block("demo-1k", 5)), "46000000B9FFFFFF4600000005FA05FA");
    EXPECT_EQ(m_reader->rf_M1_readval(0, 4, &value), code(Status::NotValueBlock));
    EXPECT_EQ(m_reader->rf_M1_increment(0, 5, -1), code(Status::BadArgument));
    // Halt ends the session: the next read needs the card found and authenticated anew.
    EXPECT_EQ(m_reader->rf_halt(0), 0);
    findCard();
    EXPECT_NE(m_reader->rf_M1_read(0, 4, read, &length), 0);
}

TEST_F(PcscReaderTest, UltraLightSelectReadAndWrite) {
    serve({{"demo-ul", Place::Field}});
    uint16_t atq = 0;
    uint8_t uid[10], length = 0;
    ASSERT_EQ(m_reader->rf_request(0, 0x26, &atq), 0);
    ASSERT_EQ(m_reader->rf_ul_select(0, uid, &length), 0);
    EXPECT_EQ(toHex({uid, uid + length}), toHex(m_bench->card("demo-ul").uid));
    const uint8_t page[4] = {0xCA, 0xFE, 0xBA, 0xBE};
    ASSERT_EQ(m_reader->rf_ul_write(0, 5, page), 0);
    uint8_t data[16];
    ASSERT_EQ(m_reader->rf_M1_read(0, 4, data, &length), 0);
    ASSERT_EQ(length, 16);
    EXPECT_EQ(toHex({data + 4, data + 8}), "CAFEBABE");
    EXPECT_EQ(toHex(m_bench->block("demo-ul", 5, 4)), "CAFEBABE");
    // The card has no value command: the reader refuses it, and nothing changes.
    EXPECT_EQ(m_reader->rf_M1_increment(0, 5, 1), code(Status::NotSupported));
    EXPECT_EQ(toHex(m_bench->block("demo-ul", 5, 4)), "CAFEBABE");
    EXPECT_EQ(m_reader->rf_M1_authentication2(0, 0x60, 4, kTransportKey), code(Status::NotSupported));
}

// An ISO 15693 label's blocks through READ and UPDATE BINARY, addressed by
// the UID as an inventory gives it (least significant byte first).
TEST_F(PcscReaderTest, Iso15693BlocksReadAndWritten) {
    serve({{"demo-sli", Place::Field}});
    std::vector<uint8_t> stored = m_bench->card("demo-sli").uid;
    std::vector<uint8_t> uid8(stored.rbegin(), stored.rend());
    ASSERT_EQ(m_reader->rf_init_type(0, '1'), 0);
    uint8_t data[256], length = 0;
    ASSERT_EQ(m_reader->ISO15693_Read(0, 0, uid8.data(), 0, 2, data, &length), 0);
    EXPECT_EQ(toHex({data, data + length}), toHex(m_bench->block("demo-sli", 0, 8)));
    const uint8_t block[4] = {0xAA, 0xBB, 0xCC, 0xDD};
    ASSERT_EQ(m_reader->ISO15693_Write(0, 0, uid8.data(), 3, block), 0);
    EXPECT_EQ(toHex(m_bench->block("demo-sli", 3, 4)), "AABBCCDD");
    std::vector<uint8_t> other = uid8;
    other[0] ^= 0xFF;
    EXPECT_EQ(m_reader->ISO15693_Read(0, 0, other.data(), 0, 1, data, &length), code(Status::NoCard));
}

// The type A CPU card: its UID, then an ATS around the historical bytes the
// card's own ATS holds (as the virtual reader's activation gives them);
// Send reaches the card's operating system; deselect ends the session.
TEST_F(PcscReaderTest, Iso14443_4TypeAResetAndSend) {
    serve({{"demo-pro", Place::Field}});
    std::vector<uint8_t> expectedHistorical;
    {
        vorlix::VirtualReader own([this](std::string &) { return std::optional(m_bench->path()); });
        ASSERT_EQ(own.openPort(1, 115200), Status::Ok);
        vorlix::SmartCardFunctions functions(own);
        vorlix::VirtualReader::Command command(own);
        own.setAntenna(0, 1);
        uint8_t answer[256], length = 0;
        ASSERT_EQ(functions.typeAReset(0, 0x52, answer, &length), Status::Ok);
        size_t uidSize = m_bench->card("demo-pro").uid.size();
        std::vector<uint8_t> ats(answer + uidSize, answer + length);
        // TL, T0, then TA, TB and TC as T0's bits 5 to 7 announce them.
        size_t at = 2 + ((ats[1] >> 4) & 1) + ((ats[1] >> 5) & 1) + ((ats[1] >> 6) & 1);
        expectedHistorical.assign(ats.begin() + static_cast<long>(at), ats.end());
    }
    uint8_t answer[256], length = 0;
    ASSERT_EQ(m_reader->rf_typea_rst(0, 0x52, answer, &length), 0);
    std::vector<uint8_t> uid = m_bench->card("demo-pro").uid;
    ASSERT_GT(length, uid.size() + 1);
    EXPECT_EQ(toHex({answer, answer + uid.size()}), toHex(uid));
    EXPECT_EQ(answer[uid.size()], length - uid.size()); // TL counts the ATS
    EXPECT_EQ(toHex({answer + uid.size() + 2, answer + length}), toHex(expectedHistorical));

    const uint8_t challenge[] = {0x00, 0x84, 0x00, 0x00, 0x04};
    ASSERT_EQ(m_reader->rf_cos_command(0, challenge, sizeof challenge, answer, &length), 0);
    ASSERT_EQ(length, 6);
    EXPECT_EQ(toHex({answer + 4, answer + 6}), "9000");
    EXPECT_EQ(m_reader->rf_cl_deselect(0), 0);
    EXPECT_EQ(m_reader->rf_cos_command(0, challenge, sizeof challenge, answer, &length), code(Status::NoCard));
}

// The type B CPU card's ATQB: 50h, the PUPI, its application data and
// protocol information, the same as the virtual reader's own.
TEST_F(PcscReaderTest, Iso14443_4TypeBAtqbAndSend) {
    serve({{"demo-typeb", Place::Field}});
    std::string expected;
    {
        vorlix::VirtualReader own([this](std::string &) { return std::optional(m_bench->path()); });
        ASSERT_EQ(own.openPort(1, 115200), Status::Ok);
        vorlix::VirtualReader::Command command(own);
        own.setAntenna(0, 1);
        own.selectProtocol(0, 'B');
        vorlix::TypeBFunctions functions(own);
        uint8_t atqb[32], length = 0;
        ASSERT_EQ(functions.request(0, 1, atqb, &length), Status::Ok);
        expected = toHex({atqb, atqb + length});
    }
    uint8_t answer[256], length = 0;
    ASSERT_EQ(m_reader->rf_init_type(0, 'B'), 0);
    ASSERT_EQ(m_reader->rf_atqb(0, 1, answer, &length), 0);
    EXPECT_EQ(toHex({answer, answer + length}), expected);
    const uint8_t challenge[] = {0x00, 0x84, 0x00, 0x00, 0x08};
    ASSERT_EQ(m_reader->rf_cos_command(0, challenge, sizeof challenge, answer, &length), 0);
    EXPECT_EQ(length, 10);
}

// The contact slot: reset gives the card's own ATR (as the virtual
// reader's slot gives it), commands travel in the protocol negotiated.
TEST_F(PcscReaderTest, ContactCpuCardResetAndSend) {
    serve({{"demo-cpu", Place::Contact}});
    std::string expectedAtr;
    {
        vorlix::VirtualReader own([this](std::string &) { return std::optional(m_bench->path()); });
        ASSERT_EQ(own.openPort(1, 115200), Status::Ok);
        vorlix::VirtualReader::Command command(own);
        vorlix::SlotFunctions slots(own);
        uint8_t atr[64], length = 0;
        ASSERT_EQ(slots.reset(0, vorlix::Slot::Contact, atr, &length), Status::Ok);
        expectedAtr = toHex({atr, atr + length});
    }
    uint8_t answer[256], length = 0;
    EXPECT_EQ(m_reader->smartcard_cos(0, answer, 0, answer, &length), code(Status::NoCard)); // not reset yet
    ASSERT_EQ(m_reader->smartcard_rst(0, answer, &length), 0);
    EXPECT_EQ(toHex({answer, answer + length}), expectedAtr);
    const uint8_t challenge[] = {0x00, 0x84, 0x00, 0x00, 0x08};
    ASSERT_EQ(m_reader->smartcard_cos(0, challenge, sizeof challenge, answer, &length), 0);
    ASSERT_EQ(length, 10);
    EXPECT_EQ(toHex({answer + 8, answer + 10}), "9000");
    // No SAM slot was named.
    EXPECT_EQ(m_reader->rf_sam_rst(0, answer, &length), code(Status::NoSuchReader));
}

// pyscard, another program on the same pcscd, reads what the reader class
// wrote, from a card that `vorlix-bench serve` presents.
TEST_F(PcscReaderTest, AnIndependentClientReadsTheSameCard) {
    if (std::system("/usr/bin/python3 -c 'import smartcard' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3-pyscard is not installed (tools/deps.sh installs it)";
    ASSERT_TRUE(readerShows(fieldSlot(), false));
    m_bench = std::make_unique<pcsc_test::PcscBench>(std::map<std::string, Place>{{"demo-1k", Place::Field}});
    std::string bench = m_bench->path().string();
    pid_t server = ::fork();
    if (server == 0) {
        ::setenv("VORLIX_BENCH", bench.c_str(), 1);
        int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::execl(VORLIX_BENCH_TOOL, "vorlix-bench", "serve", "field", "--vpcd", "127.0.0.1:35963", nullptr);
        ::_exit(127);
    }
    ASSERT_GT(server, 0);
    struct Stop {
        pid_t pid;
        ~Stop() {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    } stop{server};
    ASSERT_TRUE(readerShows(fieldSlot(), true));
    // vorlix-bench readers shows the card's storage-card ATR in its reader.
    driver_test::TempFolder listing;
    std::string listed = (listing / "readers.txt").string();
    ASSERT_EQ(std::system(("VORLIX_BENCH=" + bench + " " VORLIX_BENCH_TOOL " readers > " + listed).c_str()), 0);
    std::string readers = driver_test::fileText(listed);
    EXPECT_NE(readers.find(fieldSlot() + "\n  ATR 3B8F8001804F0CA000000306030001000000006A\n"), std::string::npos)
        << readers;
    PcscReader reader(PcscReader::Names{fieldSlot(), "", ""}, 1500ms);
    ASSERT_EQ(reader.open(0, 9600), 0);
    uint16_t atq = 0;
    ASSERT_EQ(reader.rf_request(0, 0x52, &atq), 0);
    ASSERT_EQ(reader.rf_M1_authentication2(0, 0x60, 6, kTransportKey), 0);
    const uint8_t block[16] = {'s', 'e', 'e', 'n', ' ', 'b', 'y', ' ', 'p', 'y', 's', 'c', 'a', 'r', 'd', '!'};
    ASSERT_EQ(reader.rf_M1_write(0, 6, block), 0);
    reader.close();

    driver_test::TempFolder folder;
    std::string script = (folder / "read.py").string(), output = (folder / "out.txt").string();
    driver_test::writeText(script, "from smartcard.System import readers\n"
                                   "r = [x for x in readers() if str(x) == '" + fieldSlot() + "'][0]\n"
                                   "c = r.createConnection(); c.connect()\n"
                                   "c.transmit([0xFF, 0x82, 0, 0, 6] + [0xFF] * 6)\n"
                                   "c.transmit([0xFF, 0x86, 0, 0, 5, 1, 0, 6, 0x60, 0])\n"
                                   "d, s1, s2 = c.transmit([0xFF, 0xB0, 0, 6, 16])\n"
                                   "print(bytes(d).decode(), '%02X%02X' % (s1, s2))\n");
    ASSERT_EQ(std::system(("/usr/bin/python3 " + script + " > " + output).c_str()), 0);
    EXPECT_EQ(driver_test::fileText(output), "seen by pyscard! 9000\n");
}

// ---- failures ----

TEST_F(PcscReaderTest, AReaderNameThatIsNotThere) {
    PcscReader reader(PcscReader::Names{"No Such Reader", "", ""});
    driver_test::CapturedStderr said;
    EXPECT_EQ(reader.open(1, 115200), code(Status::NoSuchReader));
    EXPECT_NE(said.text().find("No Such Reader"), std::string::npos);
    uint16_t atq = 0;
    EXPECT_EQ(reader.rf_request(0, 0x52, &atq), code(Status::PortClosed));
    // A named contact slot that is not there either.
    PcscReader twoSlots(PcscReader::Names{fieldSlot(), "Nowhere", ""});
    EXPECT_EQ(twoSlots.open(1, 115200), code(Status::NoSuchReader));
}

TEST_F(PcscReaderTest, TheCardRemovedBetweenTwoCalls) {
    serve({{"demo-1k", Place::Field}});
    findCard();
    ASSERT_EQ(m_reader->rf_M1_authentication2(0, 0x60, 4, kTransportKey), 0);
    m_bench->move("demo-1k", Place::Shelf);
    ASSERT_TRUE(readerShows(fieldSlot(), false));
    uint8_t data[16], length = 0;
    EXPECT_EQ(m_reader->rf_M1_read(0, 4, data, &length), code(Status::CardRemoved));
    // With the card gone the wait for one ends, after its time.
    uint16_t atq = 0;
    EXPECT_EQ(m_reader->rf_request(0, 0x52, &atq), code(Status::NoCard));
}

TEST_F(PcscReaderTest, TheReaderHeldByAnotherProgram) {
    serve({{"demo-1k", Place::Field}});
    SCARDCONTEXT context = 0;
    ASSERT_EQ(SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context), SCARD_S_SUCCESS);
    SCARDHANDLE other = 0;
    DWORD protocol = 0;
    ASSERT_EQ(SCardConnect(context, fieldSlot().c_str(), SCARD_SHARE_EXCLUSIVE, SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1,
                           &other, &protocol),
              SCARD_S_SUCCESS);
    uint16_t atq = 0;
    EXPECT_EQ(m_reader->rf_request(0, 0x52, &atq), code(Status::ReaderShared));
    SCardDisconnect(other, SCARD_LEAVE_CARD);
    SCardReleaseContext(context);
    EXPECT_EQ(m_reader->rf_request(0, 0x52, &atq), 0);
}

// Another program resets the card: the session is gone, and says so; a new
// one starts afresh (the card must be authenticated again).
TEST_F(PcscReaderTest, TheCardResetByAnotherProgram) {
    serve({{"demo-1k", Place::Field}});
    findCard();
    ASSERT_EQ(m_reader->rf_M1_authentication2(0, 0x60, 4, kTransportKey), 0);
    SCARDCONTEXT context = 0;
    ASSERT_EQ(SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context), SCARD_S_SUCCESS);
    SCARDHANDLE other = 0;
    DWORD protocol = 0;
    ASSERT_EQ(SCardConnect(context, fieldSlot().c_str(), SCARD_SHARE_SHARED, SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1,
                           &other, &protocol),
              SCARD_S_SUCCESS);
    EXPECT_EQ(SCardReconnect(other, SCARD_SHARE_SHARED, SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1, SCARD_RESET_CARD,
                             &protocol),
              SCARD_S_SUCCESS);
    SCardDisconnect(other, SCARD_LEAVE_CARD);
    SCardReleaseContext(context);
    uint8_t data[16], length = 0;
    EXPECT_EQ(m_reader->rf_M1_read(0, 4, data, &length), code(Status::CardReset));
    findCard();
    EXPECT_EQ(m_reader->rf_M1_read(0, 4, data, &length), code(Status::Refused));
    ASSERT_EQ(m_reader->rf_M1_authentication2(0, 0x60, 4, kTransportKey), 0);
    EXPECT_EQ(m_reader->rf_M1_read(0, 4, data, &length), 0);
}

// What PC/SC cannot carry answers one status, and says which entry it was.
TEST_F(PcscReaderTest, WhatPcscCannotCarryIsNotSupported) {
    serve({});
    uint8_t buffer[256], length = 0;
    const uint8_t uid8[8] = {};
    driver_test::CapturedStderr said;
    struct Case {
        const char *entry;
        int status;
    } cases[] = {
        {"rf_beep", m_reader->rf_beep(0, 10)},
        {"rf_light", m_reader->rf_light(0, 1)},
        {"rf_get_device_number", m_reader->rf_get_device_number(buffer)},
        {"ReadTime", m_reader->ReadTime(0, buffer, &length)},
        {"ISO15693_Inventorys", m_reader->ISO15693_Inventorys(0, buffer, &length)},
        {"ISO15693_Lock_AFI", m_reader->ISO15693_Lock_AFI(0, 0, uid8)},
        {"rf_transceive", m_reader->rf_transceive(0, 1, buffer, 2, buffer, &length)},
        {"rf_at020_read", m_reader->rf_at020_read(0, 1, buffer, &length)},
        {"rf_srix4k_getuid", m_reader->rf_srix4k_getuid(0, buffer, &length)},
        {"AT24_read", m_reader->AT24_read(0, 0, 8, buffer)},
        {"AT1608_Rst", m_reader->AT1608_Rst(0, buffer)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.status, code(Status::NotSupported)) << c.entry;
        EXPECT_NE(said.text().find(c.entry), std::string::npos) << c.entry;
    }
    // The model is the PC/SC reader's name.
    ASSERT_EQ(m_reader->rf_get_model(0, buffer, &length), 0);
    EXPECT_EQ(std::string(buffer, buffer + length), fieldSlot());
}

// pcscd stopped during a session: the call says the service is gone, and
// the next open says so too. Only a pcscd this program started is stopped.
TEST_F(PcscReaderTest, TheServiceStoppedDuringASession) {
    if (!PcscService::instance->startedHere())
        GTEST_SKIP() << "pcscd was running already: the test stops only a pcscd it started";
    serve({{"demo-1k", Place::Field}});
    findCard();
    ASSERT_TRUE(PcscService::instance->stop());
    uint8_t data[16], length = 0;
    EXPECT_EQ(m_reader->rf_M1_read(0, 4, data, &length), code(Status::NoService));
    PcscReader later(PcscReader::Names{fieldSlot(), "", ""});
    EXPECT_EQ(later.open(1, 115200), code(Status::NoService));
    m_reader.reset();
    m_fieldServer.reset();
    m_contactServer.reset();
    EXPECT_TRUE(PcscService::instance->restart());
}

} // namespace
