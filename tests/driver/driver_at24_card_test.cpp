// The AT24Cxx memory cards: the seven sizes with their datasheet page sizes,
// the chip's page write that wraps within its page, and the reader's
// AT24_read/AT24_write on a bench of their own, which cut a write at the page
// boundaries so that it lands where it was meant and reaches the bench file.
#include "DriverTestSupport.h"

#include "driver/src/air/SlotFunctions.h"
#include "driver/src/bench/BenchStore.h"
#include "driver/src/cards/DemoBench.h"
#include "driver/src/cards/at24/At24Card.h"
#include "driver/src/cards/at24/At24Functions.h"
#include "driver/src/cards/at24/At24Family.h"

#include <numeric>

namespace {

using namespace vorlix;
using driver_test::hex;

std::vector<uint8_t> counting(size_t n, uint8_t from = 0) {
    std::vector<uint8_t> bytes(n);
    std::iota(bytes.begin(), bytes.end(), from);
    return bytes;
}

TEST(DriverAt24Card, TheSevenSizesHaveTheirDatasheetCapacityAndPageSize) {
    struct Case {
        CardType type;
        const char *title;
        size_t capacity, pageSize;
    };
    // 1K and 2K: 8-byte pages; 4K, 8K and 16K: 16-byte pages; 32K and 64K: 32-byte pages.
    const Case cases[] = {{kAt24C01, "AT24C01", 128, 8},   {kAt24C02, "AT24C02", 256, 8},
                          {kAt24C04, "AT24C04", 512, 16},  {kAt24C08, "AT24C08", 1024, 16},
                          {kAt24C16, "AT24C16", 2048, 16}, {kAt24C32, "AT24C32", 4096, 32},
                          {kAt24C64, "AT24C64", 8192, 32}};
    for (const Case &c : cases) {
        const CardTypeInfo *info = findCardType(c.type);
        ASSERT_TRUE(info) << c.type.name();
        EXPECT_EQ(info->title, c.title);
        EXPECT_EQ(info->air(), AirInterface::Contact) << c.type.name();
        EXPECT_EQ(info->memorySize(), c.capacity) << c.type.name();
        EXPECT_EQ(info->unitSize, c.pageSize) << c.type.name();
        CardRecord record = blankCard(c.type, hex("24C00001"), "x", Place::Contact);
        EXPECT_EQ(record.memory, std::vector<uint8_t>(c.capacity, 0xFF)) << "an erased EEPROM";
    }
}

TEST(DriverAt24Card, APageWriteWrapsWithinItsPage) {
    struct Case {
        CardType type;
        size_t address, length;
        std::vector<size_t> landsAt; // where data[i] ends up, for each i that stays
        std::vector<size_t> untouched;
    };
    const Case cases[] = {
        // 8-byte pages: 4 bytes at 06h go to 06h, 07h, then 00h, 01h; 08h is the next page.
        {kAt24C02, 0x06, 4, {0x06, 0x07, 0x00, 0x01}, {0x02, 0x05, 0x08}},
        {kAt24C01, 0x7E, 3, {0x7E, 0x7F, 0x78}, {0x00, 0x79, 0x7D}},
        // 16-byte pages: 3 bytes at 1Fh go to 1Fh, 10h, 11h.
        {kAt24C16, 0x1F, 3, {0x1F, 0x10, 0x11}, {0x12, 0x1E, 0x20}},
        // 32-byte pages: a write that fits its page does not wrap.
        {kAt24C64, 0x1FE0, 32, {}, {0x1FDF}},
    };
    for (const Case &c : cases) {
        CardRecord record = blankCard(c.type, hex("24C00001"), "x", Place::Contact);
        At24Card card(record);
        card.reset();
        std::vector<uint8_t> data = counting(c.length, 0x40);
        ASSERT_EQ(card.writePage(c.address, data.data(), data.size()), Status::Ok);
        for (size_t i = 0; i < c.landsAt.size(); ++i)
            EXPECT_EQ(record.memory[c.landsAt[i]], data[i]) << c.type.name() << " byte " << i;
        if (c.landsAt.empty()) {
            EXPECT_EQ(std::vector<uint8_t>(record.memory.begin() + c.address, record.memory.begin() + c.address + 32),
                      data);
        }
        for (size_t at : c.untouched) EXPECT_EQ(record.memory[at], 0xFF) << c.type.name() << " at " << at;
    }
}

TEST(DriverAt24Card, MoreThanAPageOverwritesTheStartOfThePageAsTheChipDoes) {
    CardRecord record = blankCard(kAt24C32, hex("24C00001"), "x", Place::Contact);
    At24Card card(record);
    card.reset();
    std::vector<uint8_t> data = counting(40); // 32-byte pages: bytes 32..39 come round to 20h..27h
    ASSERT_EQ(card.writePage(0x20, data.data(), data.size()), Status::Ok);
    std::vector<uint8_t> page(record.memory.begin() + 0x20, record.memory.begin() + 0x40);
    std::vector<uint8_t> expected = counting(32);
    std::copy(data.begin() + 32, data.end(), expected.begin());
    EXPECT_EQ(page, expected);
    EXPECT_EQ(record.memory[0x40], 0xFF);
}

TEST(DriverAt24Card, AnUnpoweredCardDoesNotAnswer) {
    CardRecord record = blankCard(kAt24C02, hex("24C00001"), "x", Place::Contact);
    At24Card card(record);
    uint8_t byte = 0;
    EXPECT_EQ(card.read(0, 1, &byte), Status::NoCard);
    EXPECT_EQ(card.writePage(0, &byte, 1), Status::NoCard);
    EXPECT_EQ(card.reset(), std::vector<uint8_t>{}) << "powered, with no answer to reset";
    EXPECT_EQ(card.command(hex("00B0000001")), std::nullopt) << "no APDUs";
    EXPECT_EQ(card.read(0, 1, &byte), Status::Ok);
    card.powerOff();
    EXPECT_EQ(card.read(0, 1, &byte), Status::NoCard);
}

// The reader's functions, as AT24_read and AT24_write call them.
class DriverAt24Reader : public ::testing::Test {
protected:
    std::filesystem::path benchPath() const { return m_folder / "bench.json"; }
    void lay(CardType type) {
        Bench bench = demoBench();
        bench.cards.push_back(blankCard(type, hex("24C0AAAA"), "slot", Place::Contact));
        ASSERT_EQ(BenchStore(benchPath()).replace(bench), "");
        ASSERT_EQ(m_reader.openPort(0, 14400), Status::Ok);
    }
    std::vector<uint8_t> onDisk() {
        std::string error;
        std::optional<Bench> disk = BenchStore(benchPath()).load(error);
        EXPECT_TRUE(disk) << error;
        return disk ? disk->cardNamed("slot")->memory : std::vector<uint8_t>{};
    }
    Status write(int address, const std::vector<uint8_t> &data) {
        return m_cards->write(0, address, static_cast<int>(data.size()), data.data());
    }

    driver_test::TempFolder m_folder;
    VirtualReader m_reader = driver_test::readerOn(benchPath());
    driver_test::Entries<SlotFunctions> m_slots{m_reader};
    driver_test::Entries<At24Functions> m_cards{m_reader};
};

TEST_F(DriverAt24Reader, AWriteLandsWhereItWasMeantAcrossPagesAndReachesTheBenchFile) {
    struct Case {
        CardType type;
        int address;
        size_t length;
    };
    // The panel's chunks: up to 128 bytes from the first edited byte, on any boundary.
    const Case cases[] = {{kAt24C02, 0x7F, 2},    {kAt24C02, 0x10, 128},  {kAt24C01, 0x00, 128},
                          {kAt24C16, 0x110, 44},  {kAt24C32, 0x0FFF, 1},  {kAt24C64, 0x1F81, 127}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.type.name()) + " at " + std::to_string(c.address));
        lay(c.type);
        ASSERT_EQ(m_slots->powerUp(0, Slot::Contact), Status::Ok);
        std::vector<uint8_t> data = counting(c.length, 0x01);
        ASSERT_EQ(write(c.address, data), Status::Ok);
        std::vector<uint8_t> back(c.length);
        ASSERT_EQ(m_cards->read(0, c.address, static_cast<int>(c.length), back.data()), Status::Ok);
        EXPECT_EQ(back, data);
        std::vector<uint8_t> expected(cardTypeInfo(c.type).memorySize(), 0xFF);
        std::copy(data.begin(), data.end(), expected.begin() + c.address);
        EXPECT_EQ(onDisk(), expected);
        ASSERT_EQ(m_reader.closePort(), Status::Ok);
    }
}

TEST_F(DriverAt24Reader, ReadsTheWholeCardInThePanelsChunks) {
    lay(kAt24C04);
    ASSERT_EQ(m_slots->powerUp(0, Slot::Contact), Status::Ok);
    std::vector<uint8_t> data = counting(512);
    for (int chunk = 0; chunk < 4; ++chunk)
        ASSERT_EQ(m_cards->write(0, 128 * chunk, 128, data.data() + 128 * chunk), Status::Ok);
    std::vector<uint8_t> image(512);
    for (int chunk = 0; chunk < 4; ++chunk)
        ASSERT_EQ(m_cards->read(0, 128 * chunk, 128, image.data() + 128 * chunk), Status::Ok);
    EXPECT_EQ(image, data);
}

TEST_F(DriverAt24Reader, RefusesWhatDoesNotFitTheCardAndFindsNoOtherKindOfCard) {
    lay(kAt24C02);
    uint8_t buffer[300] = {};
    EXPECT_EQ(m_cards->read(0, 0, 128, buffer), Status::NoCard) << "not powered yet";
    ASSERT_EQ(m_slots->powerUp(0, Slot::Contact), Status::Ok);
    struct Case {
        int address, length;
    };
    for (Case c : {Case{-1, 1}, Case{0, 0}, Case{256, 1}, Case{200, 57}, Case{0, 257}}) {
        EXPECT_EQ(m_cards->read(0, c.address, c.length, buffer), Status::BadArgument) << c.address << " " << c.length;
        EXPECT_EQ(m_cards->write(0, c.address, c.length, buffer), Status::BadArgument) << c.address << " " << c.length;
    }
    EXPECT_EQ(m_cards->read(0, 0, 1, nullptr), Status::BadArgument);
    EXPECT_EQ(onDisk(), std::vector<uint8_t>(256, 0xFF)) << "nothing written";
    EXPECT_EQ(m_cards->read(1, 0, 1, buffer), Status::NoReader);
    ASSERT_EQ(m_reader.closePort(), Status::Ok);
    EXPECT_EQ(m_cards->read(0, 0, 1, buffer), Status::PortClosed);

    Bench bench = demoBench(); // an AT88SC1608 in the slot is no AT24C card
    bench.cardNamed("demo-1608")->place = Place::Contact;
    ASSERT_EQ(BenchStore(benchPath()).replace(bench), "");
    ASSERT_EQ(m_reader.openPort(0, 14400), Status::Ok);
    ASSERT_EQ(m_slots->powerUp(0, Slot::Contact), Status::Ok);
    EXPECT_EQ(m_cards->read(0, 0, 1, buffer), Status::NoCard);
}

} // namespace
