// The SHC1102 card: blocks 0..7 read without a password, 8..15 after it;
// every write after it; blocks 0 and 1 (UID and BCC) never written; block 8
// the password, so that a changed password is the one the next
// authentication needs. Through the reader's SHC1102 commands, which select
// the card the request woke, on a bench of its own.
#include "DriverTestSupport.h"

#include "driver/src/air/TypeAFunctions.h"
#include "driver/src/bench/BenchStore.h"
#include "driver/src/cards/DemoBench.h"
#include "driver/src/cards/shc1102/Shc1102Family.h"
#include "driver/src/cards/shc1102/Shc1102Functions.h"

namespace {

using namespace vorlix;
using driver_test::hex;

const char *const kUid = "3A915E27";

class DriverShc1102 : public ::testing::Test {
protected:
    void SetUp() override {
        Bench bench = demoBench();
        bench.cards = {blankCard(kShc1102, hex(kUid), "shc", Place::Field)};
        ASSERT_EQ(BenchStore(benchPath()).replace(bench), "");
        ASSERT_EQ(m_reader.openPort(0, 14400), Status::Ok);
    }
    std::filesystem::path benchPath() const { return m_folder / "bench.json"; }
    // The panel's activation: carrier off and on, type A, request all.
    Status activate() {
        uint16_t atqa = 0;
        if (Status s = m_reader.setAntenna(0, 0); s != Status::Ok) return s;
        if (Status s = m_reader.selectProtocol(0, 'A'); s != Status::Ok) return s;
        if (Status s = m_reader.setAntenna(0, 1); s != Status::Ok) return s;
        return m_typeA->request(0, 0x52, &atqa);
    }
    Status auth(const char *password) { return m_shc1102->authenticate(0, hex(password).data()); }
    Status read(uint8_t block, std::string *data = nullptr) {
        uint8_t out[1024] = {}, length = 0;
        Status s = m_shc1102->read(0, block, out, &length);
        if (data) *data = toHex(out, length);
        return s;
    }
    Status write(uint8_t block, const char *data) { return m_shc1102->write(0, block, hex(data).data()); }

    driver_test::TempFolder m_folder;
    VirtualReader m_reader = driver_test::readerOn(benchPath());
    driver_test::Entries<TypeAFunctions> m_typeA{m_reader};
    driver_test::Entries<Shc1102Functions> m_shc1102{m_reader};
};

TEST_F(DriverShc1102, ThePasswordGatesTheUpperBlocksAndEveryWrite) {
    struct Case {
        uint8_t block;
        Status withoutPassword, readWith, writeWith;
    };
    // Blocks 0 and 1 hold the UID and its BCC: read always, written never.
    const Case cases[] = {
        {0, Status::Ok, Status::Ok, Status::Refused},  {1, Status::Ok, Status::Ok, Status::Refused},
        {2, Status::Ok, Status::Ok, Status::Ok},       {7, Status::Ok, Status::Ok, Status::Ok},
        {9, Status::Refused, Status::Ok, Status::Ok},  {15, Status::Refused, Status::Ok, Status::Ok},
        {16, Status::Refused, Status::Refused, Status::Refused},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(activate(), Status::Ok);
        EXPECT_EQ(read(c.block), c.withoutPassword) << int(c.block);
        ASSERT_EQ(activate(), Status::Ok);
        EXPECT_EQ(write(c.block, "01020304"), Status::Refused) << "no write without the password, block "
                                                               << int(c.block);
        ASSERT_EQ(activate(), Status::Ok);
        ASSERT_EQ(auth("FFFFFFFF"), Status::Ok) << "the factory password";
        EXPECT_EQ(read(c.block), c.readWith) << int(c.block);
        ASSERT_EQ(activate(), Status::Ok);
        ASSERT_EQ(auth("FFFFFFFF"), Status::Ok);
        EXPECT_EQ(write(c.block, "A1A2A3A4"), c.writeWith) << int(c.block);
    }
    ASSERT_EQ(activate(), Status::Ok);
    std::string data;
    ASSERT_EQ(read(0, &data), Status::Ok);
    EXPECT_EQ(data, kUid) << "block 0: the UID";
    ASSERT_EQ(read(1, &data), Status::Ok);
    EXPECT_EQ(data.substr(0, 2), "D2") << "block 1: the BCC, 3A^91^5E^27";
}

TEST_F(DriverShc1102, AWrongPasswordEndsTheSessionAndOpensNothing) {
    ASSERT_EQ(activate(), Status::Ok);
    EXPECT_EQ(auth("00000000"), Status::AuthFailed);
    EXPECT_EQ(read(9), Status::NoCard) << "the card fell back to idle";
    ASSERT_EQ(activate(), Status::Ok);
    EXPECT_EQ(read(9), Status::Refused) << "not opened by the wrong password";
}

TEST_F(DriverShc1102, AChangedPasswordIsTheOneTheNextAuthenticationNeedsAndIsSaved) {
    ASSERT_EQ(activate(), Status::Ok);
    ASSERT_EQ(auth("FFFFFFFF"), Status::Ok);
    ASSERT_EQ(write(8, "12345678"), Status::Ok);
    std::string data;
    ASSERT_EQ(read(8, &data), Status::Ok);
    EXPECT_EQ(data, "12345678");
    ASSERT_EQ(activate(), Status::Ok);
    EXPECT_EQ(auth("FFFFFFFF"), Status::AuthFailed) << "the old password";
    ASSERT_EQ(activate(), Status::Ok);
    EXPECT_EQ(auth("12345678"), Status::Ok);
    EXPECT_EQ(read(15), Status::Ok);
    std::string error;
    std::optional<Bench> disk = BenchStore(benchPath()).load(error);
    ASSERT_TRUE(disk) << error;
    EXPECT_EQ(toHex(disk->cardNamed("shc")->memory).substr(8 * 8, 8), "12345678") << "block 8 in the bench file";
}

TEST_F(DriverShc1102, AnotherTypeACardDoesNotKnowTheCommands) {
    Bench bench = demoBench(); // a Mifare Classic 1K in the field
    ASSERT_EQ(BenchStore(benchPath()).replace(bench), "");
    ASSERT_EQ(activate(), Status::Ok);
    EXPECT_EQ(read(0), Status::Refused);
}

} // namespace
