// The AT88RF020 card: pages 0..2 read without the password, page 3 (the
// password) never, the others after the password; every write, LOCK and
// COUNT after it; pages 0 and 2 never written by WRITE; lock bits that
// make pages read-only for good; the counter counting each COUNT. Through
// the reader's request and AT88RF020 functions, on a bench of its own.
#include "DriverTestSupport.h"

#include "driver/src/air/TypeBFunctions.h"
#include "driver/src/cards/at88rf020/At88rf020Functions.h"
#include "driver/src/bench/BenchStore.h"
#include "driver/src/cards/DemoBench.h"
#include "driver/src/cards/at88rf020/At88rf020Family.h"

namespace {

using namespace vorlix;
using driver_test::hex;

const char *const kPupi = "2A6D9104";
const char *const kFactoryPassword = "FFFFFFFFFFFFFFFF";

class DriverAt88rf020 : public ::testing::Test {
protected:
    void SetUp() override { layCards({blankCard(kAt88rf020, hex(kPupi), "rf", Place::Field)}); }
    void layCards(std::vector<CardRecord> cards) {
        m_reader.closePort();
        Bench bench = demoBench();
        bench.cards = std::move(cards);
        ASSERT_EQ(BenchStore(benchPath()).replace(bench), "");
        ASSERT_EQ(m_reader.openPort(0, 14400), Status::Ok);
    }
    std::filesystem::path benchPath() const { return m_folder / "bench.json"; }
    // The panel's request: carrier off and on, protocol 'r', REQB.
    Status request(std::string *atqb = nullptr) {
        uint8_t answer[256] = {}, length = 0;
        if (Status s = m_reader.setAntenna(0, 0); s != Status::Ok) return s;
        if (Status s = m_reader.selectProtocol(0, 'r'); s != Status::Ok) return s;
        if (Status s = m_reader.setAntenna(0, 1); s != Status::Ok) return s;
        Status s = m_typeB->request(0, 0, answer, &length);
        if (atqb) *atqb = toHex(answer, length);
        return s;
    }
    Status check(const char *password) { return m_cards->check(0, hex(password).data()); }
    Status read(uint8_t page, std::string *data = nullptr) {
        uint8_t out[256] = {}, length = 0;
        Status s = m_cards->read(0, page, out, &length);
        if (data) *data = toHex(out, length);
        return s;
    }
    Status write(uint8_t page, const char *data) { return m_cards->write(0, page, hex(data).data()); }
    std::string pageOnDisk(const char *card, int page) {
        std::string error;
        std::optional<Bench> disk = BenchStore(benchPath()).load(error);
        EXPECT_TRUE(disk) << error;
        return disk ? toHex(disk->cardNamed(card)->memory).substr(page * 16, 16) : "";
    }

    driver_test::TempFolder m_folder;
    VirtualReader m_reader = driver_test::readerOn(benchPath());
    driver_test::Entries<TypeBFunctions> m_typeB{m_reader};
    driver_test::Entries<At88rf020Functions> m_cards{m_reader};
};

TEST_F(DriverAt88rf020, TheRequestAnswersTheAtqbWithThePupi) {
    std::string atqb;
    ASSERT_EQ(request(&atqb), Status::Ok);
    EXPECT_EQ(atqb, std::string("50") + kPupi + "00000000" + "000000")
        << "50h, PUPI, application data (page 1), protocol information";
}

TEST_F(DriverAt88rf020, ThePasswordGatesReadsAndWritesPageByPage) {
    struct Case {
        uint8_t page;
        Status readWithout, readWith, writeWith;
    };
    // Pages 0..2 are read freely; page 3 (the password) never; page 0 (PUPI and lock bits) and page 2 (signature
    // and counter) never take WRITE; page 3 takes a new password.
    const Case cases[] = {
        {0, Status::Ok, Status::Ok, Status::Refused},        {1, Status::Ok, Status::Ok, Status::Ok},
        {2, Status::Ok, Status::Ok, Status::Refused},        {3, Status::Refused, Status::Refused, Status::Ok},
        {4, Status::Refused, Status::Ok, Status::Ok},        {31, Status::Refused, Status::Ok, Status::Ok},
        {32, Status::BadArgument, Status::BadArgument, Status::BadArgument},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(request(), Status::Ok);
        EXPECT_EQ(read(c.page), c.readWithout) << int(c.page);
        if (c.page < 32) {
            EXPECT_EQ(write(c.page, "0102030405060708"), Status::Refused) << "no write without password, page "
                                                                          << int(c.page);
        }
        ASSERT_EQ(check(kFactoryPassword), Status::Ok);
        EXPECT_EQ(read(c.page), c.readWith) << int(c.page);
        // Page 3 keeps the factory password, so that the next case opens the card again.
        EXPECT_EQ(write(c.page, c.page == 3 ? kFactoryPassword : "A1A2A3A4A5A6A7A8"), c.writeWith) << int(c.page);
    }
    std::string page0;
    ASSERT_EQ(read(0, &page0), Status::Ok);
    EXPECT_EQ(page0, std::string(kPupi) + "00000000") << "the PUPI and no lock bits";
    EXPECT_EQ(pageOnDisk("rf", 31), "A1A2A3A4A5A6A7A8");
}

TEST_F(DriverAt88rf020, AWrongPasswordClosesTheCardAndANewPasswordIsTheOneThatOpensIt) {
    ASSERT_EQ(request(), Status::Ok);
    ASSERT_EQ(check(kFactoryPassword), Status::Ok);
    EXPECT_EQ(check("0000000000000000"), Status::AuthFailed);
    EXPECT_EQ(read(4), Status::Refused) << "closed by the wrong password";
    ASSERT_EQ(check(kFactoryPassword), Status::Ok);
    ASSERT_EQ(write(3, "1122334455667788"), Status::Ok);
    EXPECT_EQ(pageOnDisk("rf", 3), "1122334455667788");
    ASSERT_EQ(request(), Status::Ok);
    EXPECT_EQ(check(kFactoryPassword), Status::AuthFailed) << "the old password";
    EXPECT_EQ(check("1122334455667788"), Status::Ok);
    EXPECT_EQ(read(4), Status::Ok);
}

TEST_F(DriverAt88rf020, LockedPagesBecomeReadOnlyForGood) {
    struct Case {
        const char *lock;            // the 4 lock bytes given to LOCK
        std::vector<uint8_t> locked; // pages then read-only
        std::vector<uint8_t> free;   // pages still written
    };
    // Bit p % 8 of lock byte p / 8 locks page p.
    const Case cases[] = {
        {"20000000", {5}, {4, 6, 31}},
        {"00010000", {5, 8}, {9, 31}},
        {"00000080", {5, 8, 31}, {30}},
        {"00000000", {5, 8, 31}, {30}}, // no bit is ever cleared
    };
    ASSERT_EQ(request(), Status::Ok);
    ASSERT_EQ(m_cards->lock(0, hex("20000000").data()), Status::Refused) << "not without the password";
    for (const Case &c : cases) {
        ASSERT_EQ(request(), Status::Ok);
        ASSERT_EQ(check(kFactoryPassword), Status::Ok);
        ASSERT_EQ(m_cards->lock(0, hex(c.lock).data()), Status::Ok) << c.lock;
        for (uint8_t page : c.locked) {
            std::string before;
            ASSERT_EQ(read(page, &before), Status::Ok);
            EXPECT_EQ(write(page, "0F0E0D0C0B0A0908"), Status::Refused) << c.lock << " page " << int(page);
            EXPECT_EQ(pageOnDisk("rf", page), before) << "unchanged, page " << int(page);
        }
        for (uint8_t page : c.free) EXPECT_EQ(write(page, "0F0E0D0C0B0A0908"), Status::Ok) << int(page);
    }
    std::string page0;
    ASSERT_EQ(read(0, &page0), Status::Ok);
    EXPECT_EQ(page0.substr(8), "20010080") << "the lock bits in page 0";
}

TEST_F(DriverAt88rf020, CountSignsAndCountsUntilItsPageIsLocked) {
    ASSERT_EQ(request(), Status::Ok);
    EXPECT_EQ(m_cards->count(0, hex("A1A2A3A4A5A6").data()), Status::Refused) << "not without the password";
    ASSERT_EQ(check(kFactoryPassword), Status::Ok);
    struct Case {
        const char *signature, *page2;
    };
    // Bytes 0..5 the signature of the last count, bytes 6 and 7 the counter, least significant first.
    const Case cases[] = {{"A1A2A3A4A5A6", "A1A2A3A4A5A60100"}, {"B1B2B3B4B5B6", "B1B2B3B4B5B60200"}};
    for (const Case &c : cases) {
        ASSERT_EQ(m_cards->count(0, hex(c.signature).data()), Status::Ok);
        std::string page2;
        ASSERT_EQ(read(2, &page2), Status::Ok);
        EXPECT_EQ(page2, c.page2);
        EXPECT_EQ(pageOnDisk("rf", 2), c.page2);
    }
    ASSERT_EQ(m_cards->lock(0, hex("04000000").data()), Status::Ok);
    EXPECT_EQ(m_cards->count(0, hex("C1C2C3C4C5C6").data()), Status::Refused) << "page 2 locked";
    EXPECT_EQ(pageOnDisk("rf", 2), "B1B2B3B4B5B60200");
}

TEST_F(DriverAt88rf020, DeselectHaltsTheCardUntilTheFieldIsResetAndTheSessionIsLost) {
    ASSERT_EQ(request(), Status::Ok);
    ASSERT_EQ(check(kFactoryPassword), Status::Ok);
    ASSERT_EQ(m_cards->deselect(0), Status::Ok);
    EXPECT_EQ(m_cards->deselect(0), Status::NoCard) << "no active card left";
    uint8_t answer[256] = {}, length = 0;
    EXPECT_EQ(m_typeB->request(0, 0, answer, &length), Status::NoCard) << "a halted card ignores REQB";
    EXPECT_EQ(m_typeB->request(0, 1, answer, &length), Status::Ok) << "WUPB wakes it";
    EXPECT_EQ(read(4), Status::Refused) << "the password must be checked again";
}

TEST_F(DriverAt88rf020, OfSeveralCardsTheRequestFindsOneAndTheCommandsGoToIt) {
    // PUPIs ending in 04h and 07h choose different slots of 16.
    layCards({blankCard(kAt88rf020, hex(kPupi), "first", Place::Field),
              blankCard(kAt88rf020, hex("5B3C1E07"), "second", Place::Field)});
    std::string atqb;
    ASSERT_EQ(request(&atqb), Status::Ok);
    ASSERT_EQ(atqb.size(), 24u);
    std::string pupi = atqb.substr(2, 8);
    ASSERT_TRUE(pupi == kPupi || pupi == "5B3C1E07") << atqb;
    ASSERT_EQ(check(kFactoryPassword), Status::Ok);
    ASSERT_EQ(write(7, "0707070707070707"), Status::Ok);
    const char *answered = pupi == kPupi ? "first" : "second", *other = pupi == kPupi ? "second" : "first";
    EXPECT_EQ(pageOnDisk(answered, 7), "0707070707070707");
    EXPECT_EQ(pageOnDisk(other, 7), "0000000000000000");
}

TEST_F(DriverAt88rf020, CardsOfTheSameSlotCollide) {
    layCards({blankCard(kAt88rf020, hex("11111104"), "first", Place::Field),
              blankCard(kAt88rf020, hex("22222214"), "second", Place::Field)});
    EXPECT_EQ(request(), Status::Collision) << "both chose slot 5 of 16";
}

} // namespace
