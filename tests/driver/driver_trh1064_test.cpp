// The TRH1064 card: the rights its configuration byte gives each page, as a
// table of configuration bytes; the key check opening the authenticated
// rights; the configuration bits that stay set; the page sizes. Through the
// reader's type B request and TRH1064 functions, on a bench of its own.
#include "DriverTestSupport.h"

#include "driver/src/air/TypeBFunctions.h"
#include "driver/src/cards/trh1064/Trh1064Functions.h"
#include "driver/src/bench/BenchStore.h"
#include "driver/src/cards/DemoBench.h"
#include "driver/src/cards/trh1064/Trh1064Family.h"
#include "cardfacts/Trh1064Rights.h"

namespace {

using namespace vorlix;
using namespace cardfacts;
using driver_test::hex;

const char *const kSerial = "10645A3C0000217E";

TEST(DriverTrh1064Rights, TheConfigurationByteGivesEachPageItsRights) {
    // freeRead, freeWrite, key, authDecrement, authRead, authWrite
    auto rights = [](bool fr, bool fw, bool key, bool dec, bool ar, bool aw) {
        return Trh1064Rights{fr, fw, key, dec, ar, aw};
    };
    const Trh1064Rights readOnly = rights(1, 0, 0, 0, 0, 0), free = rights(1, 1, 0, 0, 0, 0),
                        key = rights(0, 0, 1, 0, 0, 0);
    struct Case {
        uint8_t config;
        Trh1064Rights page0, page1, page2, page3;
    };
    const Case cases[] = {
        {0x00, free, free, free, free},
        {0x01, readOnly, free, free, free},
        {0x02, free, readOnly, free, free},
        {0x04, free, free, readOnly, free},                      // c.2 with c.4 clear: page 2 read-only
        {0x08, free, free, free, readOnly},                      // c.3 with c.4 clear: page 3 read-only
        {0x10, free, free, key, rights(1, 0, 0, 0, 1, 1)},       // c.4: page 2 the key
        {0x14, free, free, key, readOnly},                       // c.4 c.2
        {0x18, free, free, key, rights(0, 0, 0, 0, 1, 1)},       // c.4 c.3
        {0x1C, free, free, key, rights(0, 0, 0, 0, 1, 0)},       // c.4 c.3 c.2
        {0x30, free, free, key, rights(1, 0, 0, 1, 1, 0)},       // c.5 c.4: decrement
        {0x34, free, free, key, readOnly},                       // c.5 c.4 c.2
        {0x38, free, free, key, rights(0, 0, 0, 1, 1, 0)},       // c.5 c.4 c.3
        {0x3C, free, free, key, rights(0, 0, 0, 0, 1, 0)},       // c.5 c.4 c.3 c.2
        {0x28, free, free, free, readOnly},                      // c.5 without c.4 changes nothing
        {0x3F, readOnly, readOnly, key, rights(0, 0, 0, 0, 1, 0)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(trh1064Rights(c.config, 0), c.page0) << int(c.config);
        EXPECT_EQ(trh1064Rights(c.config, 1), c.page1) << int(c.config);
        EXPECT_EQ(trh1064Rights(c.config, 2), c.page2) << int(c.config);
        EXPECT_EQ(trh1064Rights(c.config, 3), c.page3) << int(c.config);
        EXPECT_EQ(trh1064Rights(c.config, 4), Trh1064Rights{}) << "no page 4";
    }
}

class DriverTrh1064 : public ::testing::Test {
protected:
    void SetUp() override {
        Bench bench = demoBench();
        bench.cards = {blankCard(kTrh1064, hex(kSerial), "thr", Place::Field)};
        ASSERT_EQ(BenchStore(benchPath()).replace(bench), "");
        ASSERT_EQ(m_reader.openPort(0, 14400), Status::Ok);
    }
    std::filesystem::path benchPath() const { return m_folder / "bench.json"; }
    // The panel's search: carrier off and on, type B, REQB.
    Status search(std::string *answer = nullptr) {
        uint8_t out[256] = {}, length = 0;
        if (Status s = m_reader.setAntenna(0, 0); s != Status::Ok) return s;
        if (Status s = m_reader.selectProtocol(0, 'B'); s != Status::Ok) return s;
        if (Status s = m_reader.setAntenna(0, 1); s != Status::Ok) return s;
        Status s = m_typeB->request(0, 0, out, &length);
        if (answer) *answer = toHex(out, length);
        return s;
    }
    Status check(const std::string &key) { return m_cards->check(0, hex(key).data()); }
    Status read(uint8_t page, std::string *data = nullptr) {
        uint8_t out[256] = {}, length = 0;
        Status s = m_cards->read(0, page, out, &length);
        if (data) *data = toHex(out, length);
        return s;
    }
    Status write(uint8_t page, const std::string &data) {
        std::vector<uint8_t> bytes = hex(data);
        return m_cards->write(0, page, bytes.data(), static_cast<int>(bytes.size()));
    }
    std::string memoryOnDisk() {
        std::string error;
        std::optional<Bench> disk = BenchStore(benchPath()).load(error);
        EXPECT_TRUE(disk) << error;
        return disk ? toHex(disk->cardNamed("thr")->memory) : "";
    }
    // Page 0 with the configuration byte, and the key in page 2, written while everything is free.
    void configure(const std::string &key, const std::string &page3, const char *config) {
        ASSERT_EQ(search(), Status::Ok);
        ASSERT_EQ(write(2, key), Status::Ok);
        ASSERT_EQ(write(3, page3), Status::Ok);
        ASSERT_EQ(write(0, std::string("00112233445566") + config), Status::Ok);
    }

    driver_test::TempFolder m_folder;
    VirtualReader m_reader = driver_test::readerOn(benchPath());
    driver_test::Entries<TypeBFunctions> m_typeB{m_reader};
    driver_test::Entries<Trh1064Functions> m_cards{m_reader};
};

TEST_F(DriverTrh1064, TheSearchAnswersTheSerialAndPagesHaveTheirSizes) {
    std::string answer;
    ASSERT_EQ(search(&answer), Status::Ok);
    EXPECT_EQ(answer.substr(0, 16), kSerial);
    EXPECT_EQ(answer.size(), 24u);
    struct Case {
        uint8_t page;
        size_t size;
    };
    for (Case c : {Case{0, 8}, Case{1, 40}, Case{2, 8}, Case{3, 8}}) {
        std::string data;
        ASSERT_EQ(read(c.page, &data), Status::Ok);
        EXPECT_EQ(data.size(), 2 * c.size) << int(c.page);
        EXPECT_EQ(write(c.page, std::string(2 * c.size + 2, 'A')), Status::BadArgument) << "a wrong length";
    }
    EXPECT_EQ(read(4), Status::BadArgument);
    std::string page1(80, '5');
    ASSERT_EQ(write(1, page1), Status::Ok);
    EXPECT_EQ(memoryOnDisk().substr(16, 80), page1) << "page 1 after page 0 in the bench file";
}

TEST_F(DriverTrh1064, TheCardKeepsTheRightsOfItsConfigurationByte) {
    const std::string key = "0102030405060708", value = "0000000000000100";
    struct Case {
        const char *config;
        Status read3, write3, write2, authRead3, authWrite3, authDecrement3, authWrite2;
    };
    const Status ok = Status::Ok, no = Status::Refused;
    const Case cases[] = {
        {"00", ok, ok, ok, ok, ok, ok, ok},
        {"10", ok, no, no, ok, ok, ok, ok},  // page 2 the key: written after the check only
        {"18", no, no, no, ok, ok, ok, ok},  // page 3 read and written after the check only
        {"1C", no, no, no, ok, no, no, ok},  // page 3 read after the check only
        {"30", ok, no, no, ok, no, ok, ok},  // page 3 only counts down
        {"3C", no, no, no, ok, no, no, ok},
    };
    for (const Case &c : cases) {
        SetUp(); // a fresh card
        configure(key, value, c.config);
        ASSERT_EQ(search(), Status::Ok);
        EXPECT_EQ(read(3), c.read3) << c.config;
        EXPECT_EQ(write(3, "00000000000000FF"), c.write3) << c.config;
        EXPECT_EQ(write(2, key), c.write2) << c.config;
        if (std::string(c.config) != "00") {
            EXPECT_EQ(read(2), Status::Refused) << "the key is never read, " << c.config;
        }
        EXPECT_EQ(check("FFFFFFFFFFFFFFFF"), Status::AuthFailed) << c.config;
        ASSERT_EQ(check(key), Status::Ok) << c.config;
        EXPECT_EQ(read(3), c.authRead3) << c.config;
        std::string before = memoryOnDisk();
        EXPECT_EQ(write(3, "0000000000000200"), c.authWrite3) << "a higher value, " << c.config;
        EXPECT_EQ(write(3, "00000000000000FF"), c.authDecrement3) << "a lower value, " << c.config;
        if (c.authWrite3 != ok && c.authDecrement3 != ok) {
            EXPECT_EQ(memoryOnDisk(), before) << c.config;
        }
        EXPECT_EQ(write(2, key), c.authWrite2) << c.config;
    }
}

TEST_F(DriverTrh1064, ConfigurationBitsStaySetAndLockTheirPages) {
    ASSERT_EQ(search(), Status::Ok);
    ASSERT_EQ(write(0, "0000000000000002"), Status::Ok);
    EXPECT_EQ(write(1, std::string(80, '1')), Status::Refused) << "c.1: page 1 read-only";
    ASSERT_EQ(write(0, "AABBCCDDEEFF0001"), Status::Ok);
    std::string page0;
    ASSERT_EQ(read(0, &page0), Status::Ok);
    EXPECT_EQ(page0, "AABBCCDDEEFF0003") << "c.1 stays, c.0 joins it";
    std::string before = memoryOnDisk();
    EXPECT_EQ(write(0, "0000000000000000"), Status::Refused) << "c.0: page 0 read-only";
    EXPECT_EQ(memoryOnDisk(), before);
}

TEST_F(DriverTrh1064, AFieldResetEndsTheAuthentication) {
    ASSERT_EQ(search(), Status::Ok);
    ASSERT_EQ(write(0, "0000000000000018"), Status::Ok);
    ASSERT_EQ(check("0000000000000000"), Status::Ok) << "the blank key";
    ASSERT_EQ(read(3), Status::Ok);
    ASSERT_EQ(search(), Status::Ok);
    EXPECT_EQ(read(3), Status::Refused);
}

} // namespace
