// The AT88SC1608: answer to reset, password sets and their attempts counters
// (a wrong password counts, eight block the set for good), the zones' access
// rights, the PER fuse that stays blown, page writes that wrap within 16
// bytes, and the card's side of the authentication: Q1 checked against its
// own cipher, Ci replaced by Ci+2 on success, the attempts counter. The
// expected cryptograms are the published example, the values of the separate
// reference script (tests/cardfacts/at88_cipher_reference.py) and those of
// the tests' own host-side cipher (support/At88HostCipher.h).
// Then the reader's AT1608_* functions, as the panel calls them, on a bench
// of their own.
#include "DriverTestSupport.h"

#include "driver/src/air/SlotFunctions.h"
#include "driver/src/bench/BenchStore.h"
#include "driver/src/cards/DemoBench.h"
#include "driver/src/cards/at88sc1608/At1608Card.h"
#include "driver/src/cards/at88sc1608/At1608Functions.h"
#include "driver/src/cards/at88sc1608/At1608Family.h"
#include "cardfacts/At1608Layout.h"
#include "support/At88HostCipher.h"

namespace {

using namespace vorlix;
using namespace cardfacts;
using driver_test::hex;

const std::vector<uint8_t> kBlankPassword = hex("FFFFFF");
const std::vector<uint8_t> kWrong = hex("123456");
// The published example: with this Ci, Gc and Q0 the host's Q1 is
// 88C9D4466A501A87 and the card's new cryptogram Ci+2 DEC2EE1B1C9276E9.
const char *const kCi = "FFFFFFFFFFFFFFFF", *const kGc = "4F794A463FF81D81", *const kQ0 = "1234567812345678";
const char *const kQ1 = "88C9D4466A501A87", *const kNextCi = "DEC2EE1B1C9276E9";

cardfacts::Block8 block(const char *hex16) {
    std::vector<uint8_t> bytes = hex(hex16);
    cardfacts::Block8 b{};
    std::copy(bytes.begin(), bytes.end(), b.begin());
    return b;
}

class DriverAt1608Card : public ::testing::Test {
protected:
    void SetUp() override {
        std::copy_n(hex(kGc).begin(), 8, m_record.memory.begin() + at1608::kSecretSeed);
        m_card.reset();
    }
    uint8_t config(size_t address) const { return m_record.memory[address]; }
    std::string configHex(size_t address, size_t n) const { return toHex(m_record.memory.data() + address, n); }
    uint8_t &accessRegister(int zone) { return m_record.memory[at1608::accessRegister(zone)]; }
    uint8_t &passwordRegister(int zone) { return m_record.memory[at1608::passwordRegister(zone)]; }
    void setPassword(int set, bool read, const char *password) {
        std::vector<uint8_t> bytes = hex(password);
        std::copy(bytes.begin(), bytes.end(), m_record.memory.begin() + at1608::attemptsCounter(set, read) + 1);
    }
    Status verify(int index, const std::vector<uint8_t> &password) { return m_card.verifyPassword(index, password.data()); }
    Status readUser(int zone, uint8_t *out = nullptr) {
        uint8_t byte = 0;
        return m_card.read(zone, 0, 1, out ? out : &byte);
    }
    Status writeUser(int zone, uint8_t value = 0x5A) { return m_card.writePage(zone, 0, &value, 1); }

    CardRecord m_record = blankCard(kAt88Sc1608, hex("16080000000001"), "c", Place::Contact);
    At1608Card m_card{m_record};
};

TEST_F(DriverAt1608Card, ResetGivesTheFourBytesOfTheAnswerToResetAndTheIssuersBlankCard) {
    EXPECT_EQ(toHex(m_card.reset().value()), "2CAA55A0");
    EXPECT_EQ(m_record.memory.size(), 128u + 8 * 256 + 8);
    EXPECT_EQ(configHex(0x21, 7), "16080000000001") << "Nc from the UID";
    EXPECT_EQ(config(at1608::kAac), 0xFF);
    uint8_t fuses = 0;
    ASSERT_EQ(m_card.readFuses(fuses), Status::Ok);
    EXPECT_EQ(fuses, at1608::kFusePer) << "FAB and CMA blown by the maker, PER intact";
}

TEST_F(DriverAt1608Card, WrongPasswordsCountDownTheSetsCounterAndEightBlockIt) {
    const size_t counter = at1608::attemptsCounter(2, true); // read password of set 2: index 10
    const uint8_t afterWrong[] = {0xFE, 0xFC, 0xF8, 0xF0, 0xE0, 0xC0, 0x80, 0x00};
    for (uint8_t expected : afterWrong) {
        EXPECT_EQ(verify(10, kWrong), Status::AuthFailed);
        EXPECT_EQ(config(counter), expected);
    }
    EXPECT_EQ(verify(10, kBlankPassword), Status::Refused) << "blocked: the right password is no longer compared";
    EXPECT_EQ(config(counter), 0x00);
    m_card.reset();
    EXPECT_EQ(verify(10, kBlankPassword), Status::Refused) << "blocked for good";
    EXPECT_EQ(config(at1608::attemptsCounter(2, false)), 0xFF) << "the set's write password has its own counter";
    EXPECT_EQ(verify(2, kBlankPassword), Status::Ok);
}

TEST_F(DriverAt1608Card, TheRightPasswordSetsItsCounterBackAndOnlyItsOwn) {
    EXPECT_EQ(verify(3, kWrong), Status::AuthFailed);
    EXPECT_EQ(verify(3, kWrong), Status::AuthFailed);
    EXPECT_EQ(verify(4, kWrong), Status::AuthFailed);
    EXPECT_EQ(config(at1608::attemptsCounter(3, false)), 0xFC);
    EXPECT_EQ(verify(3, kBlankPassword), Status::Ok);
    EXPECT_EQ(config(at1608::attemptsCounter(3, false)), 0xFF);
    EXPECT_EQ(config(at1608::attemptsCounter(4, false)), 0xFE);
    EXPECT_EQ(m_card.verifyPassword(16, kBlankPassword.data()), Status::BadArgument);
}

TEST_F(DriverAt1608Card, AUserZoneOpensAsItsAccessRegisterAndPasswordSetSay) {
    setPassword(1, false, "111111");
    setPassword(1, true, "222222");
    struct Case {
        const char *what;
        uint8_t access;
        int index;           // the password presented, -1 none
        const char *password;
        Status read, write;
    };
    const uint8_t kFree = 0xFF, kWritePw = 0x7F, kBothPw = 0x3F, kReadOnly = 0xEF, kAuth = 0xDF;
    const Case cases[] = {
        {"free zone", kFree, -1, "", Status::Ok, Status::Ok},
        {"write password needed, none", kWritePw, -1, "", Status::Ok, Status::Refused},
        {"write password needed, given", kWritePw, 1, "111111", Status::Ok, Status::Ok},
        {"both needed, read given", kBothPw, 9, "222222", Status::Ok, Status::Refused},
        {"both needed, write given", kBothPw, 1, "111111", Status::Ok, Status::Ok},
        {"both needed, another set's", kBothPw, 7, "FFFFFF", Status::Refused, Status::Refused},
        {"both needed, wrong password", kBothPw, 1, "111112", Status::Refused, Status::Refused},
        {"modify forbidden", kReadOnly, -1, "", Status::Ok, Status::Refused},
        {"authentication needed", kAuth, 1, "111111", Status::Refused, Status::Refused},
    };
    for (const Case &c : cases) {
        m_card.reset();
        accessRegister(3) = c.access;
        passwordRegister(3) = 0xF9; // set 1
        if (c.index >= 0) verify(c.index, hex(c.password));
        EXPECT_EQ(readUser(3), c.read) << c.what;
        EXPECT_EQ(writeUser(3), c.write) << c.what;
        m_record.memory[at1608::attemptsCounter(1, false)] = 0xFF;
    }
    EXPECT_EQ(readUser(8 + 1), Status::BadArgument);
}

TEST_F(DriverAt1608Card, ResetTakesBackWhatAPasswordOpened) {
    accessRegister(0) = 0x7F;
    passwordRegister(0) = 0xFF; // set 7
    ASSERT_EQ(verify(7, kBlankPassword), Status::Ok);
    EXPECT_EQ(writeUser(0), Status::Ok);
    m_card.reset();
    EXPECT_EQ(writeUser(0), Status::Refused);
}

TEST_F(DriverAt1608Card, AUserZoneWriteWrapsWithinSixteenBytesAndProgramOnlyClearsBits) {
    const std::vector<uint8_t> data = hex("01020304");
    ASSERT_EQ(m_card.writePage(5, 0x1E, data.data(), data.size()), Status::Ok);
    const uint8_t *zone5 = m_record.memory.data() + 128 + 5 * 256;
    EXPECT_EQ(toHex(zone5 + 0x1E, 2), "0102");
    EXPECT_EQ(toHex(zone5 + 0x10, 2), "0304");
    EXPECT_EQ(zone5[0x20], 0xFF);
    accessRegister(5) = 0xF7; // program only
    const uint8_t value = 0xF0;
    ASSERT_EQ(m_card.writePage(5, 0x1E, &value, 1), Status::Ok);
    EXPECT_EQ(zone5[0x1E], 0x00) << "01h AND F0h";
}

TEST_F(DriverAt1608Card, TheSecureCodeOpensTheConfigurationZoneUntilPerIsBlownForGood) {
    const uint8_t value = 0x7F;
    EXPECT_EQ(m_card.writePage(at1608::kConfigZone, 0x10, &value, 1), Status::Refused) << "no secure code";
    EXPECT_EQ(m_card.blowFuse(), Status::Refused) << "no secure code";
    uint8_t seed[8] = {};
    ASSERT_EQ(m_card.read(at1608::kConfigZone, 0x30, 8, seed), Status::Ok);
    EXPECT_EQ(toHex(seed, 8), "0000000000000000") << "the secret seed stays in the card";

    ASSERT_EQ(verify(7, kBlankPassword), Status::Ok);
    EXPECT_EQ(m_card.writePage(at1608::kConfigZone, 0x10, &value, 1), Status::Ok);
    EXPECT_EQ(config(0x10), 0x7F);
    EXPECT_EQ(m_card.writePage(at1608::kConfigZone, 0x00, &value, 1), Status::Refused) << "the ATR is the maker's";
    ASSERT_EQ(m_card.read(at1608::kConfigZone, 0x30, 8, seed), Status::Ok);
    EXPECT_EQ(toHex(seed, 8), kGc);

    ASSERT_EQ(m_card.blowFuse(), Status::Ok);
    uint8_t fuses = 0xFF;
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(m_card.readFuses(fuses), Status::Ok);
        EXPECT_EQ(fuses, 0x00);
        m_card.reset();
        EXPECT_EQ(m_card.blowFuse(), Status::Ok) << "blowing a blown fuse changes nothing";
    }
    ASSERT_EQ(verify(7, kBlankPassword), Status::Ok);
    EXPECT_EQ(m_card.writePage(at1608::kConfigZone, 0x10, &value, 1), Status::Refused) << "personalised";
    ASSERT_EQ(m_card.read(at1608::kConfigZone, 0x30, 8, seed), Status::Ok);
    EXPECT_EQ(toHex(seed, 8), "0000000000000000");
    const std::vector<uint8_t> newPassword = hex("ABCDEF");
    EXPECT_EQ(m_card.writePage(at1608::kConfigZone, 0x79, newPassword.data(), 3), Status::Ok)
        << "the write password of set 7 changes the set's passwords";
    EXPECT_EQ(m_card.writePage(at1608::kConfigZone, 0x0A, &value, 1), Status::Ok) << "the test zone is free";
    EXPECT_EQ(verify(7, kBlankPassword), Status::AuthFailed);
    EXPECT_EQ(verify(7, newPassword), Status::Ok);
}

TEST_F(DriverAt1608Card, AuthenticationChecksQ1AndReplacesCiWithTheNextCryptogram) {
    ASSERT_EQ(configHex(at1608::kCryptogram, 8), kCi);
    EXPECT_EQ(m_card.authenticate(block(kQ0), block("88C9D4466A501A86")), Status::AuthFailed);
    EXPECT_EQ(config(at1608::kAac), 0xFE) << "a failed attempt counts";
    EXPECT_EQ(configHex(at1608::kCryptogram, 8), kCi) << "and leaves Ci";
    ASSERT_EQ(m_card.authenticate(block(kQ0), block(kQ1)), Status::Ok);
    EXPECT_EQ(config(at1608::kAac), 0xFF);
    EXPECT_EQ(configHex(at1608::kCryptogram, 8), kNextCi);
    EXPECT_EQ(m_card.authenticate(block(kQ0), block(kQ1)), Status::AuthFailed) << "Ci has moved on";
    // The reference script for Ci+2, the same Gc and Q0 = 0: Q1 3E0258CAE2ABC8E6, then 5BD2FB8AEBAC79FE.
    ASSERT_EQ(m_card.authenticate(block("0000000000000000"), block("3E0258CAE2ABC8E6")), Status::Ok);
    EXPECT_EQ(configHex(at1608::kCryptogram, 8), "5BD2FB8AEBAC79FE");
}

TEST_F(DriverAt1608Card, AuthenticationOpensItsZonesUntilAFailedAttemptAndEightFailuresBlockIt) {
    accessRegister(6) = 0xDF;
    EXPECT_EQ(readUser(6), Status::Refused);
    ASSERT_EQ(m_card.authenticate(block(kQ0), block(kQ1)), Status::Ok);
    EXPECT_EQ(readUser(6), Status::Ok);
    EXPECT_EQ(writeUser(6), Status::Ok);
    EXPECT_EQ(m_card.authenticate(block(kQ0), block(kQ1)), Status::AuthFailed);
    EXPECT_EQ(readUser(6), Status::Refused) << "only the last attempt counts";
    for (int i = 1; i < 8; ++i) EXPECT_EQ(m_card.authenticate(block(kQ0), block(kQ1)), Status::AuthFailed);
    EXPECT_EQ(config(at1608::kAac), 0x00);
    const std::string ci = configHex(at1608::kCryptogram, 8);
    EXPECT_EQ(m_card.authenticate(block(kQ0), block(kQ1)), Status::Refused);
    EXPECT_EQ(configHex(at1608::kCryptogram, 8), ci);
}

// The reader's functions, as the panel's AT1608_* calls reach them.
class DriverAt1608Reader : public ::testing::Test {
protected:
    void SetUp() override {
        Bench bench = demoBench();
        bench.cardNamed("demo-1608")->place = Place::Contact;
        ASSERT_EQ(BenchStore(benchPath()).replace(bench), "");
        ASSERT_EQ(m_reader.openPort(0, 14400), Status::Ok);
        ASSERT_EQ(m_slots->powerUp(0, Slot::Contact), Status::Ok);
    }
    std::filesystem::path benchPath() const { return m_folder / "bench.json"; }
    std::vector<uint8_t> onDisk() {
        std::string error;
        std::optional<Bench> disk = BenchStore(benchPath()).load(error);
        EXPECT_TRUE(disk) << error;
        return disk ? disk->cardNamed("demo-1608")->memory : std::vector<uint8_t>{};
    }

    driver_test::TempFolder m_folder;
    VirtualReader m_reader = driver_test::readerOn(benchPath());
    driver_test::Entries<SlotFunctions> m_slots{m_reader};
    driver_test::Entries<At1608Functions> m_cards{m_reader};
};

TEST_F(DriverAt1608Reader, ThePanelsSequencesWorkAndTheirChangesReachTheBenchFile) {
    uint8_t atr[4] = {};
    ASSERT_EQ(m_cards->reset(0, atr), Status::Ok);
    EXPECT_EQ(toHex(atr, 4), "2CAA55A0");

    // Authenticate: read Ci at 28h of zone 8, send Q0 then Q1 with Q1 again.
    uint8_t ci[8] = {};
    ASSERT_EQ(m_cards->read(0, 0x28, 8, 8, ci), Status::Ok);
    EXPECT_EQ(toHex(ci, 8), kCi);
    std::vector<uint8_t> q0q1 = hex(std::string(kQ0) + kQ1);
    EXPECT_EQ(m_cards->authenticate(0, q0q1.data(), hex("0000000000000000").data()), Status::BadArgument);
    ASSERT_EQ(m_cards->authenticate(0, q0q1.data(), q0q1.data() + 8), Status::Ok);
    EXPECT_EQ(toHex(onDisk().data() + at1608::kCryptogram, 8), kNextCi);

    // Write a user zone: one call of up to 256 bytes, across its 16-byte pages.
    ASSERT_EQ(m_cards->verifyPassword(0, 3, kWrong.data()), Status::AuthFailed);
    EXPECT_EQ(onDisk()[at1608::attemptsCounter(3, false)], 0xFE) << "the counter is saved at once";
    ASSERT_EQ(m_cards->verifyPassword(0, 0, kBlankPassword.data()), Status::Ok);
    std::vector<uint8_t> data(40);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i + 1);
    ASSERT_EQ(m_cards->write(0, 0x0C, static_cast<int>(data.size()), data.data(), 2), Status::Ok);
    std::vector<uint8_t> zone(256);
    ASSERT_EQ(m_cards->read(0, 0, 256, 2, zone.data()), Status::Ok);
    EXPECT_EQ(std::vector<uint8_t>(zone.begin() + 0x0C, zone.begin() + 0x0C + 40), data);
    EXPECT_EQ(zone[0x0B], 0xFF);
    std::vector<uint8_t> disk = onDisk();
    EXPECT_EQ(std::vector<uint8_t>(disk.begin() + 128 + 2 * 256 + 0x0C, disk.begin() + 128 + 2 * 256 + 0x0C + 40), data);

    // Read and write the configuration zone with the secure code; blow the fuse.
    ASSERT_EQ(m_cards->verifyPassword(0, 7, kBlankPassword.data()), Status::Ok);
    const std::vector<uint8_t> issuer = hex("4953535545523031");
    ASSERT_EQ(m_cards->write(0, 0x38, 8, issuer.data(), 8), Status::Ok);
    EXPECT_EQ(toHex(onDisk().data() + 0x38, 8), "4953535545523031");
    ASSERT_EQ(m_cards->blowFuse(0), Status::Ok);
    uint8_t fuse = 0xFF;
    ASSERT_EQ(m_cards->readFuse(0, &fuse), Status::Ok);
    EXPECT_EQ(fuse, 0x00);
    EXPECT_EQ(onDisk()[at1608::kFuseOffset], 0x00);
}

// A host that authenticates again and again, each time with a new Q0: it
// computes Q1 and the card's next cryptogram with its own cipher, and after
// every success reads back the Ci that a genuine card holds. The first step
// is the published example.
TEST_F(DriverAt1608Reader, SuccessiveAuthenticationsFollowTheHostsCipherSequence) {
    using Host = testing_support::At88HostCipher;
    const Host::Block gc = Host::block(kGc);
    const char *const randomNumbers[] = {kQ0, "0000000000000000", "A5A5A5A5A5A5A5A5", "0123456789ABCDEF",
                                         "FFFFFFFFFFFFFFFF", "5EED5EED00C0FFEE"};
    Host::Block ci{};
    ASSERT_EQ(m_cards->read(0, at1608::kCryptogram, 8, at1608::kConfigZone, ci.data()), Status::Ok);
    EXPECT_EQ(Host::hex(ci), kCi);
    for (const char *q0 : randomNumbers) {
        SCOPED_TRACE(q0);
        const Host::Result host = Host::run(ci, gc, Host::block(q0));
        std::vector<uint8_t> q0q1 = hex(q0);
        q0q1.insert(q0q1.end(), host.q1.begin(), host.q1.end());
        ASSERT_EQ(m_cards->authenticate(0, q0q1.data(), host.q1.data()), Status::Ok);
        ASSERT_EQ(m_cards->read(0, at1608::kCryptogram, 8, at1608::kConfigZone, ci.data()), Status::Ok);
        EXPECT_EQ(Host::hex(ci), Host::hex(host.nextCi)) << "the card's new Ci is the host's Ci+2";
        EXPECT_EQ(onDisk()[at1608::kAac], 0xFF);
        if (q0 == kQ0) {
            EXPECT_EQ(Host::hex(ci), kNextCi) << "the published example";
        }
    }
}

TEST_F(DriverAt1608Reader, RefusesZonesAndSpansOutsideTheCard) {
    uint8_t buffer[300] = {};
    struct Case {
        int address, length, zone;
    };
    for (Case c : {Case{0, 1, 9}, Case{0, 129, 8}, Case{120, 9, 8}, Case{0, 257, 0}, Case{-1, 1, 0}, Case{0, 0, 0}}) {
        EXPECT_EQ(m_cards->read(0, c.address, c.length, static_cast<uint8_t>(c.zone), buffer), Status::BadArgument)
            << c.address << " " << c.length << " " << c.zone;
        EXPECT_EQ(m_cards->write(0, c.address, c.length, buffer, static_cast<uint8_t>(c.zone)),
                  Status::BadArgument)
            << c.address << " " << c.length << " " << c.zone;
    }
    EXPECT_EQ(m_cards->verifyPassword(0, 16, buffer), Status::BadArgument);
}

} // namespace
