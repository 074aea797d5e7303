// The PC/SC form of the bench's cards, without the PC/SC service: the ATRs
// a contactless reader gives, the framing of its storage-card commands,
// and the answers a served card gives to them, checked against the public
// descriptions of those commands and of the cards.
#include "driver/pcsc/PcscBench.h"
#include "driver/src/pcsc/CardAsPcsc.h"
#include "driver/src/pcsc/PcscApdu.h"
#include "driver/src/pcsc/PcscAtr.h"

#include <gtest/gtest.h>

namespace {

using driver_test::hex;
using vorlix::CardAsPcsc;
using vorlix::Place;
using vorlix::toHex;
namespace pcsc = vorlix::pcsc;

// ---- ATRs ----

// The storage-card ATRs of Mifare Classic 1K and 4K and UltraLight as
// readers publish them: the registered identifier A0 00 00 03 06, the
// standard byte 03 (ISO/IEC 14443-3 type A) and the card's name.
TEST(PcscAtrTest, StorageCardAtrsAreThePublishedOnes) {
    struct Case {
        uint16_t name;
        const char *atr;
    } cases[] = {
        {pcsc::kMifare1K, "3B8F8001804F0CA000000306030001000000006A"},
        {pcsc::kMifare4K, "3B8F8001804F0CA0000003060300020000000069"},
        {pcsc::kMifareUltraLight, "3B8F8001804F0CA0000003060300030000000068"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(toHex(pcsc::storageCardAtr(pcsc::kIso14443TypeA3, c.name)), c.atr);
        std::optional<pcsc::ContactlessAtr> read = pcsc::readContactlessAtr(hex(c.atr));
        ASSERT_TRUE(read) << c.atr;
        EXPECT_TRUE(read->storageCard);
        EXPECT_EQ(read->standard, pcsc::kIso14443TypeA3);
        EXPECT_EQ(read->cardName, c.name);
    }
}

// An ISO 14443-4 card's ATR: 3B, 8n (n historical bytes), 80, 01, the
// bytes, and TCK, which makes the exclusive or of T0..TCK zero.
TEST(PcscAtrTest, SmartCardAtrCarriesTheHistoricalBytesAndAValidCheckByte) {
    std::vector<uint8_t> historical = hex("8073C021C057597562694B6579");
    std::vector<uint8_t> atr = pcsc::smartCardAtr(historical);
    ASSERT_EQ(atr.size(), 4 + historical.size() + 1);
    EXPECT_EQ(toHex({atr.begin(), atr.begin() + 4}), "3B8D8001");
    uint8_t check = 0;
    for (size_t i = 1; i < atr.size(); ++i) check ^= atr[i];
    EXPECT_EQ(check, 0);
    std::optional<pcsc::ContactlessAtr> read = pcsc::readContactlessAtr(atr);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->storageCard);
    EXPECT_EQ(read->historical, historical);
}

TEST(PcscAtrTest, MalformedAtrsAreRefused) {
    const char *bad[] = {
        "",                                          // nothing
        "3B8F8001804F0CA000000306030001000000006B",  // wrong TCK
        "3B8F8001804F0CA000000306030001000000",      // historical bytes cut short
        "3F8F8001804F0CA000000306030001000000006A",  // not the direct convention
        "3B8F80",                                    // TD1 announces a TD2 that never comes
    };
    for (const char *atr : bad) EXPECT_FALSE(pcsc::readContactlessAtr(hex(atr))) << atr;
    // A contact card's ATR with T=0 only has no TCK and is no storage card.
    std::optional<pcsc::ContactlessAtr> t0 = pcsc::readContactlessAtr(hex("3B021234"));
    ASSERT_TRUE(t0);
    EXPECT_FALSE(t0->storageCard);
}

// ---- framing ----

TEST(PcscApduTest, ShortApduCasesAndLengthsThatDoNotAddUp) {
    struct Case {
        const char *bytes;
        bool valid;
        size_t data;
        std::optional<size_t> le;
    } cases[] = {
        {"FFCA0000", true, 0, std::nullopt},          // case 1
        {"FFCA000000", true, 0, 256},                 // case 2, Le 00 is 256
        {"FFB0000410", true, 0, 16},
        {"FF82000006FFFFFFFFFFFF", true, 6, std::nullopt}, // case 3
        {"FFC200030BA009800105810464000000" "00", true, 11, 256}, // case 4
        {"FF820000", true, 0, std::nullopt},
        {"FF8200000AFFFF", false, 0, std::nullopt},    // Lc beyond the data
        {"FFB0", false, 0, std::nullopt},
        {"FFB00004000010", false, 0, std::nullopt},    // an extended length
    };
    for (const Case &c : cases) {
        std::optional<pcsc::Apdu> apdu = pcsc::Apdu::parse(hex(c.bytes));
        ASSERT_EQ(apdu.has_value(), c.valid) << c.bytes;
        if (!apdu) continue;
        EXPECT_EQ(apdu->data.size(), c.data) << c.bytes;
        EXPECT_EQ(apdu->le, c.le) << c.bytes;
        EXPECT_EQ(toHex(apdu->bytes()), c.bytes);
    }
}

// The increment and decrement data object: "increment block 5 by 100" as
// the public reader manuals give it.
TEST(PcscApduTest, ValueChangeDataObject) {
    EXPECT_EQ(toHex(pcsc::ValueChange{true, 5, 100}.bytes()), "A009800105810464000000");
    // The two data objects in either order.
    std::optional<pcsc::ValueChange> read = pcsc::ValueChange::parse(hex("A109810400010000800107"));
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->increment);
    EXPECT_EQ(read->block, 7);
    EXPECT_EQ(read->amount, 256u);
    for (const char *bad : {"A009800105810464000000FF", // more bytes than A0h holds
                            "A0088001058104640000",     // an amount of 3 bytes
                            "A209800105810464000000",   // neither increment nor decrement
                            "A003800105",               // no amount
                            "A00C800105810464000000800107", // two destinations
                            "A0"})
        EXPECT_FALSE(pcsc::ValueChange::parse(hex(bad))) << bad;
}

// ---- a bench card answering as a PC/SC reader does for it ----

class ServedCardTest : public ::testing::Test {
protected:
    void serve(const std::map<std::string, Place> &laid, Place place) {
        m_bench = std::make_unique<pcsc_test::PcscBench>(laid);
        std::filesystem::path bench = m_bench->path();
        m_card.reset();
        m_reader = std::make_unique<vorlix::VirtualReader>(
            [bench](std::string &) { return std::optional<std::filesystem::path>(bench); });
        ASSERT_EQ(m_reader->openPort(1, 115200), vorlix::Status::Ok);
        m_card = std::make_unique<CardAsPcsc>(*m_reader, place);
    }

    struct Step {
        const char *apdu;
        std::string answer; // data and status word in hex
    };
    void run(const std::vector<Step> &script) {
        for (const Step &step : script) EXPECT_EQ(toHex(m_card->answer(hex(step.apdu))), step.answer) << step.apdu;
    }

    std::unique_ptr<pcsc_test::PcscBench> m_bench;
    std::unique_ptr<vorlix::VirtualReader> m_reader;
    std::unique_ptr<CardAsPcsc> m_card;
};

// Mifare Classic 1K: GET DATA, LOAD KEYS and GENERAL AUTHENTICATE with the
// status words of the storage-card commands, READ and UPDATE BINARY, the
// value command, and a failed exchange leaving the card unauthenticated
// (as a real card that goes idle does). The writes reach the bench.
TEST_F(ServedCardTest, MifareClassicAnswersTheStorageCardCommands) {
    serve({{"demo-1k", Place::Field}}, Place::Field);
    EXPECT_EQ(toHex(m_card->powerOn()), "3B8F8001804F0CA000000306030001000000006A");
    std::string uid = toHex(m_bench->card("demo-1k").uid);
    std::string zeros(32, '0');
    // The value block of 100 at block 4: value, its inverse, value, then 04 FB 04 FB.
    std::string value100 = "640000009BFFFFFF6400000004FB04FB";
    std::string value110 = "6E00000091FFFFFF6E00000004FB04FB";
    run({
        {"FFCA000000", uid + "9000"},
        {"FFCA000002", "6C04"},                  // Le too short: the length it takes
        {"FFB0000410", "6982"},                  // no authentication yet
        {"FF82200006FFFFFFFFFFFF", "6987"},      // no non-volatile key memory
        {"FF82000905FFFFFFFFFF", "6988"},        // no key number 9
        {"FF82000005FFFFFFFFFF", "6989"},        // a key of 5 bytes
        {"FF82000006000000000000", "9000"},      // a wrong key A in slot 0 ...
        {"FF860000050100046000", "6300"},        // ... is refused
        {"FF82000106FFFFFFFFFFFF", "9000"},      // the transport key in slot 1
        {"FF860000050100046001", "9000"},
        {"FFB0000410", zeros + "9000"},
        {"FFB0000404", zeros.substr(0, 8) + "9000"},
        {"FFD600040F000102030405060708090A0B0C0D0E", "6700"},
        {("FFD6000410" + value100).c_str(), "9000"},
        {"FFC200030BA0098001048104", "6700"},                           // Lc says 11, 8 follow
        {"FFC200030BA00980010481040A00000000", "C00300900090" "00"},   // + 10
        {"FFB0000410", value110 + "9000"},
        {"FFC200030BA10980010481040A00000000", "C00300900090" "00"},   // - 10
        {"FFC200030BA10980010581040100000000", "C0030169816981"},       // block 5 holds no value
        {"FFB0000410", "6982"},                   // the failure left the card unauthenticated
        {"00A4000000", "6E00"},                   // the card has no operating system
        {"FF00000000", "6D00"},
    });
    EXPECT_EQ(toHex(m_bench->block("demo-1k", 4)), value100);
}

// UltraLight: 4-byte pages written, 16 bytes read from a page on, and no
// authentication or value command.
TEST_F(ServedCardTest, UltraLightReadsFourPagesAndWritesOne) {
    serve({{"demo-ul", Place::Field}}, Place::Field);
    EXPECT_EQ(toHex(m_card->powerOn()), "3B8F8001804F0CA0000003060300030000000068");
    std::string uid = toHex(m_bench->card("demo-ul").uid);
    std::string after = toHex(m_bench->block("demo-ul", 5, 4)) + toHex(m_bench->block("demo-ul", 6, 4)) +
                        toHex(m_bench->block("demo-ul", 7, 4));
    run({
        {"FFCA000000", uid + "9000"},
        {"FFD6000404DEADBEEF", "9000"},
        {"FFB0000410", "DEADBEEF" + after + "9000"},
        {"FFD6000410DEADBEEFDEADBEEFDEADBEEFDEADBEEF", "6700"},
        {"FF860000050100046000", "6A81"},
        {"FFC200030BA00980010481040A00000000", "6A81"},
    });
    EXPECT_EQ(toHex(m_bench->block("demo-ul", 4, 4)), "DEADBEEF");
}

// ISO 15693 labels of the standard commands: the storage-card ATR with the
// standard byte 0B (ISO/IEC 15693-3) and the card's name (0014h I-CODE SLI,
// 0012h Tag-it), the UID least significant byte first, and 4-byte blocks
// read and written whole.
TEST_F(ServedCardTest, LabelsReadAndWriteTheirBlocks) {
    struct Case {
        const char *label;
        const char *standardAndName;
    } cases[] = {{"demo-sli", "0B0014"}, {"demo-tagit", "0B0012"}};
    for (const Case &c : cases) {
        serve({{c.label, Place::Field}}, Place::Field);
        std::string atr = toHex(m_card->powerOn());
        ASSERT_EQ(atr.size(), 40u) << c.label;
        EXPECT_EQ(atr.substr(0, 24), "3B8F8001804F0CA000000306") << c.label;
        EXPECT_EQ(atr.substr(24, 6), c.standardAndName) << c.label;
        std::vector<uint8_t> uid = m_bench->card(c.label).uid;
        std::string block1 = toHex(m_bench->block(c.label, 1, 4));
        run({
            {"FFCA000000", toHex({uid.rbegin(), uid.rend()}) + "9000"},
            {"FFB0000100", block1 + "9000"},
            {"FFD600020411223344", "9000"},
            {"FFD60002021122", "6700"},
            {"FF860000050100046000", "6A81"},
        });
        EXPECT_EQ(toHex(m_bench->block(c.label, 2, 4)), "11223344") << c.label;
    }
}

// An ISO 14443-4 card and a contact card get the APDUs themselves: GET
// CHALLENGE answers random bytes and 9000; the type A card also answers
// GET DATA for its UID as its reader would.
TEST_F(ServedCardTest, SmartCardsGetTheirApdus) {
    struct Case {
        const char *card;
        Place place;
    } cases[] = {{"demo-pro", Place::Field}, {"demo-typeb", Place::Field}, {"demo-cpu", Place::Contact},
                 {"demo-sam", Place::Sam}};
    for (const Case &c : cases) {
        serve({{c.card, c.place}}, c.place);
        std::vector<uint8_t> atr = m_card->powerOn();
        ASSERT_FALSE(atr.empty()) << c.card;
        std::vector<uint8_t> challenge = m_card->answer(hex("0084000004"));
        ASSERT_EQ(challenge.size(), 6u) << c.card;
        EXPECT_EQ(toHex({challenge.end() - 2, challenge.end()}), "9000") << c.card;
    }
    serve({{"demo-pro", Place::Field}}, Place::Field);
    m_card->powerOn();
    EXPECT_EQ(toHex(m_card->answer(hex("FFCA000000"))), toHex(m_bench->card("demo-pro").uid) + "9000");
}

// A card taken off the bench is gone at the next look; one laid on is found.
TEST_F(ServedCardTest, PresenceFollowsTheBench) {
    serve({{"demo-1k", Place::Field}}, Place::Field);
    EXPECT_FALSE(m_card->present().empty());
    m_bench->move("demo-1k", Place::Shelf);
    EXPECT_TRUE(m_card->present().empty());
    m_bench->move("demo-4k", Place::Field);
    EXPECT_EQ(toHex(m_card->present()), "3B8F8001804F0CA0000003060300020000000069");
    // A card in place of the session's: first the removal, then the newcomer.
    m_bench->move("demo-4k", Place::Shelf);
    m_bench->move("demo-1k", Place::Field);
    EXPECT_TRUE(m_card->present().empty());
    EXPECT_EQ(toHex(m_card->present()), "3B8F8001804F0CA000000306030001000000006A");
    // A card that has no PC/SC form is not shown.
    m_bench->move("demo-1k", Place::Shelf);
    m_bench->move("demo-shc1102", Place::Field);
    EXPECT_TRUE(m_card->present().empty());
    driver_test::CapturedStderr said;
    EXPECT_TRUE(m_card->present().empty());
    EXPECT_NE(said.text().find("demo-shc1102"), std::string::npos);
}

} // namespace
