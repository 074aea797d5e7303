// The reader's front ends: the protocol chosen with rf_init_type reaches the
// cards of its interface only (type A; type B with AT88RF020 and SR176; ISO
// 15693), the contact slot and the SAM slot each their own card, and with no
// card of an interface its requests find none. The cards of the other
// interfaces are the tests' own families.
#include "DriverTestSupport.h"
#include "TestCardFamilies.h"

#include "driver/src/air/SlotFunctions.h"
#include "driver/src/air/TypeAFunctions.h"
#include "driver/src/air/TypeBFunctions.h"
#include "driver/src/air/VicinityFunctions.h"
#include "driver/src/bench/BenchStore.h"
#include "driver/src/cards/DemoBench.h"

namespace {

using namespace vorlix;
using driver_test::hex;

class DriverFrontEnds : public ::testing::Test {
protected:
    void SetUp() override { driver_test::registerTestFamilies(); }
    std::filesystem::path benchPath() const { return m_folder / "bench.json"; }
    void lay(std::vector<CardRecord> cards) {
        Bench bench = demoBench();
        bench.cards = std::move(cards);
        ASSERT_EQ(BenchStore(benchPath()).replace(bench), "");
        ASSERT_EQ(m_reader.openPort(0, 14400), Status::Ok);
    }
    Status typeA() {
        uint16_t atqa = 0;
        return m_typeA->request(0, 0x52, &atqa);
    }
    Status typeB(std::string *answer = nullptr) {
        uint8_t data[256] = {}, length = 0;
        Status s = m_typeB->request(0, 0, data, &length);
        if (answer) *answer = toHex(data, length);
        return s;
    }
    Status inventory(std::string *answer = nullptr) {
        uint8_t data[256] = {}, length = 0;
        Status s = m_vicinity->inventory(0, data, &length);
        if (answer) *answer = toHex(data, length);
        return s;
    }
    Status reset(Slot slot, std::string *answer = nullptr) {
        uint8_t data[256] = {}, length = 0;
        Status s = m_slots->reset(0, slot, data, &length);
        if (answer) *answer = toHex(data, length);
        return s;
    }
    Status command(Slot slot, const char *apdu, std::string *answer = nullptr) {
        std::vector<uint8_t> bytes = hex(apdu);
        uint8_t data[256] = {}, length = 0;
        Status s = m_slots->command(0, slot, bytes.data(), static_cast<int>(bytes.size()), data, &length);
        if (answer) *answer = toHex(data, length);
        return s;
    }

    driver_test::TempFolder m_folder;
    VirtualReader m_reader = driver_test::readerOn(benchPath());
    driver_test::Entries<TypeAFunctions> m_typeA{m_reader};
    driver_test::Entries<TypeBFunctions> m_typeB{m_reader};
    driver_test::Entries<VicinityFunctions> m_vicinity{m_reader};
    driver_test::Entries<SlotFunctions> m_slots{m_reader};
};

TEST_F(DriverFrontEnds, EachProtocolReachesTheCardsOfItsInterfaceOnly) {
    lay({blankCard(kMifare1K, hex("11223344"), "a", Place::Field),
         blankCard(driver_test::kTestTypeB, hex("A1B2C3D4"), "b", Place::Field),
         blankCard(driver_test::kTestLabel, hex("11000000000007E0"), "label-1", Place::Field),
         blankCard(driver_test::kTestLabel, hex("31000000000007E0"), "label-2", Place::Field)});
    struct Case {
        uint8_t protocol;
        Status typeA, typeB, vicinity;
    };
    const Case cases[] = {
        {'A', Status::Ok, Status::NoCard, Status::NoCard},     {'B', Status::NoCard, Status::Ok, Status::NoCard},
        {'r', Status::NoCard, Status::Ok, Status::NoCard},     {'s', Status::NoCard, Status::Ok, Status::NoCard},
        {'1', Status::NoCard, Status::NoCard, Status::Ok},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(m_reader.selectProtocol(0, c.protocol), Status::Ok);
        EXPECT_EQ(typeA(), c.typeA) << c.protocol;
        EXPECT_EQ(typeB(), c.typeB) << c.protocol;
        EXPECT_EQ(inventory(), c.vicinity) << c.protocol;
    }
    std::string answer;
    ASSERT_EQ(m_reader.selectProtocol(0, 'B'), Status::Ok);
    ASSERT_EQ(typeB(&answer), Status::Ok);
    EXPECT_EQ(answer, "50A1B2C3D4000000000081" "71") << "12 bytes, the PUPI in bytes 1..4";
    ASSERT_EQ(m_reader.selectProtocol(0, '1'), Status::Ok);
    ASSERT_EQ(inventory(&answer), Status::Ok);
    EXPECT_EQ(answer, "00" "11000000000007E0" "00" "31000000000007E0") << "both labels, apart though they collide";
    ASSERT_EQ(m_reader.setAntenna(0, 0), Status::Ok);
    EXPECT_EQ(inventory(), Status::NoCard) << "no carrier, no label";
    ASSERT_EQ(m_reader.selectProtocol(0, 'B'), Status::Ok);
    EXPECT_EQ(typeB(), Status::NoCard) << "no carrier, no type B card";
}

TEST_F(DriverFrontEnds, EachSlotHoldsItsOwnCardAndWhatACommandWritesIsSaved) {
    lay({blankCard(driver_test::kTestContact, hex("11223344"), "contact", Place::Contact),
         blankCard(driver_test::kTestContact, hex("55667788"), "sam", Place::Sam)});
    std::string answer;
    EXPECT_EQ(command(Slot::Contact, "00A40400"), Status::NoCard) << "not reset yet";
    EXPECT_EQ(m_slots->powerUp(0, Slot::Contact), Status::Ok);
    ASSERT_EQ(reset(Slot::Contact, &answer), Status::Ok);
    EXPECT_EQ(answer, "3B0011223344");
    ASSERT_EQ(reset(Slot::Sam, &answer), Status::Ok);
    EXPECT_EQ(answer, "3B0055667788");
    ASSERT_EQ(command(Slot::Contact, "00A40400", &answer), Status::Ok);
    EXPECT_EQ(answer, "00A404009000");
    std::string error;
    std::optional<Bench> disk = BenchStore(benchPath()).load(error);
    ASSERT_TRUE(disk) << error;
    EXPECT_EQ(toHex(disk->cardNamed("contact")->memory), "00A40400");
    EXPECT_EQ(toHex(disk->cardNamed("sam")->memory), "00000000") << "the SAM heard nothing";
    EXPECT_EQ(m_slots->setSamBaud(0, 1), Status::Ok);
    EXPECT_EQ(m_slots->setSamBaud(0, 2), Status::BadArgument);
}

TEST_F(DriverFrontEnds, WithoutACardOfTheInterfaceEveryRequestFindsNone) {
    ASSERT_EQ(m_reader.openPort(0, 14400), Status::Ok); // the demo bench: type A cards only
    for (uint8_t protocol : {'B', 'r', 's'}) {
        ASSERT_EQ(m_reader.selectProtocol(0, protocol), Status::Ok);
        EXPECT_EQ(typeB(), Status::NoCard) << protocol;
    }
    ASSERT_EQ(m_reader.selectProtocol(0, '1'), Status::Ok);
    EXPECT_EQ(inventory(), Status::NoCard);
    for (Slot slot : {Slot::Contact, Slot::Sam}) {
        EXPECT_EQ(m_slots->powerUp(0, slot), Status::NoCard);
        EXPECT_EQ(reset(slot), Status::NoCard);
        EXPECT_EQ(command(slot, "00A40400"), Status::NoCard);
    }
    EXPECT_EQ(m_slots->setSamBaud(0, 0), Status::NoCard);
    ASSERT_EQ(m_reader.closePort(), Status::Ok);
    EXPECT_EQ(typeB(), Status::PortClosed);
    EXPECT_EQ(reset(Slot::Contact), Status::PortClosed);
}

} // namespace
