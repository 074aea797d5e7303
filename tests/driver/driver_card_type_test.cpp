// The card-type table: the built-in families found by name, an unknown type
// an error (never a Classic card), entries the reader could not use refused,
// and a family added by one entry made, placed and shown as its entry says.
#include "DriverTestSupport.h"
#include "TestCardFamilies.h"

#include "driver/src/bench/BenchStore.h"
#include "driver/src/bench/BenchJson.h"
#include "driver/tool/BenchTool.h"
#include "driver/src/cards/DemoBench.h"
#include "driver/src/cards/at88rf020/At88rf020Family.h"
#include "driver/src/cards/cpu/CpuCardFamily.h"
#include "driver/src/cards/desfire/DesfireFamily.h"
#include "driver/src/cards/iso15693/LabelFamily.h"
#include "driver/src/cards/shc1102/Shc1102Family.h"
#include "driver/src/cards/shortrange/ShortRangeFamily.h"
#include "driver/src/cards/trh1064/Trh1064Family.h"
#include "driver/src/cards/typeacpu/TypeACpuFamily.h"
#include "driver/src/cards/typebcpu/TypeBCpuFamily.h"

#include <algorithm>

#include <stdexcept>

namespace {

using namespace vorlix;
using driver_test::hex;

TEST(DriverCardTypeTable, TheBuiltInTypesAreFoundByNameWithTheirDatasheetGeometry) {
    struct Case {
        CardType type;
        size_t uidSize, unitSize, units;
        AirInterface air = AirInterface::TypeA;
    };
    // Classic 1K: 64 blocks, 4K: 256 blocks of 16 bytes; UltraLight: 16 pages of 4; SHC1102: 16 blocks of 4;
    // single and double size UIDs. AT88RF020: a 4-byte PUPI, 32 pages of 8; SR176: 16 blocks of 2, SRIX4K: 128
    // blocks of 4 and block 255, both with a 64-bit UID; TRH1064: 8-byte serial, 64 bytes kept as 8 units of 8.
    // The CPU card and the SAM: 2 KB of EEPROM, a 4-byte serial number. The
    // contactless CPU cards: 2 KB of EEPROM as the contact CPU card; the DESFire-class card 4 KB in units of 32
    // bytes and a 7-byte UID; the type B card's PUPI is 4 bytes.
    const Case cases[] = {{kMifare1K, 4, 16, 64},
                          {kMifare4K, 4, 16, 256},
                          {kUltraLight, 7, 4, 16},
                          {kShc1102, 4, 4, 16},
                          {kAt88rf020, 4, 8, 32, AirInterface::TypeB},
                          {kSr176, 8, 2, 16, AirInterface::TypeB},
                          {kSrix4k, 8, 4, 129, AirInterface::TypeB},
                          {kTrh1064, 8, 8, 8, AirInterface::TypeB},
                          {kCpuCard, 4, 16, 128, AirInterface::Contact},
                          {kSamCard, 4, 16, 128, AirInterface::Contact},
                          {kTypeACpuCard, 4, 16, 128},
                          {kDesfire, 7, 32, 128},
                          {kTypeBCpuCard, 4, 16, 128, AirInterface::TypeB}};
    for (const Case &c : cases) {
        const CardTypeInfo *info = findCardType(c.type);
        ASSERT_TRUE(info) << c.type.name();
        EXPECT_EQ(cardTypeNamed(c.type.name()), c.type);
        EXPECT_EQ(info->air(), c.air) << c.type.name();
        EXPECT_EQ(info->uidSize, c.uidSize) << c.type.name();
        EXPECT_EQ(info->unitSize, c.unitSize) << c.type.name();
        EXPECT_EQ(info->units, c.units) << c.type.name();
    }
}

TEST(DriverCardTypeTable, AnUnknownTypeIsAnErrorNeverAClassicCard) {
    EXPECT_FALSE(cardTypeNamed("mifare-2k"));
    EXPECT_EQ(findCardType("mifare-2k"), nullptr);
    EXPECT_THROW(cardTypeInfo("mifare-2k"), std::invalid_argument);
    EXPECT_THROW(blankCard("mifare-2k", hex("11223344"), "x", Place::Field), std::invalid_argument);
    CardRecord untyped;
    untyped.uid = hex("11223344");
    untyped.memory.assign(1024, 0);
    EXPECT_THROW(ClassicCard{untyped}, std::invalid_argument) << "a record of no known type makes no model";
    std::string json = benchToJson(demoBench()), error;
    json.replace(json.find("\"mifare-4k\""), 11, "\"mifare-2k\"");
    EXPECT_FALSE(benchFromJson(json, error));
    EXPECT_NE(error.find("mifare-2k"), std::string::npos) << error;
}

TEST(DriverCardTypeTable, RefusesEntriesItCouldNotUse) {
    auto entry = [](CardType type) {
        return driver_test::testCardType(type, 4, 4, modelMaker<driver_test::TestContactCard>());
    };
    CardTypeInfo noModel = entry("refused-no-model");
    noModel.model = std::monostate{};
    CardTypeInfo taken = entry(kMifare1K);
    CardTypeInfo noName = entry("");
    CardTypeInfo noBlank = entry("refused-no-blank");
    noBlank.blankMemory = nullptr;
    CardTypeInfo noDisplay = entry("refused-no-display");
    noDisplay.showMemory = nullptr;
    CardTypeInfo noUid = entry("refused-no-uid");
    noUid.uidSize = 0;
    CardTypeInfo noMemory = entry("refused-no-memory");
    noMemory.units = 0;
    struct Case {
        const CardTypeInfo &info;
        const char *says;
    };
    const Case cases[] = {{noModel, "has no model"},     {taken, "in the table already"},
                          {noName, "needs a name"},      {noBlank, "lacks"},
                          {noDisplay, "lacks"},          {noUid, "no UID"},
                          {noMemory, "no memory"}};
    for (const Case &c : cases) {
        EXPECT_NE(registerCardType(c.info).find(c.says), std::string::npos) << c.says;
        if (!c.info.name.empty() && c.info.name != kMifare1K.name()) {
            EXPECT_FALSE(cardTypeNamed(c.info.name)) << c.info.name;
        }
    }
    EXPECT_EQ(cardTypeInfo(kMifare1K).air(), AirInterface::TypeA) << "the taken name kept its entry";
}

class DriverNewFamily : public ::testing::Test {
protected:
    void SetUp() override { driver_test::registerTestFamilies(); }
    int run(std::vector<std::string> args) {
        m_out.str("");
        m_err.str("");
        return BenchTool(m_folder / "bench.json", m_out, m_err).run(args);
    }

    driver_test::TempFolder m_folder;
    std::ostringstream m_out, m_err;
};

TEST_F(DriverNewFamily, IsMadePlacedAndShownAsItsEntrySays) {
    ASSERT_EQ(run({"create", "test-contact", "sam"}), BenchTool::kDone) << m_err.str();
    EXPECT_EQ(m_out.str().rfind("Created test-contact-1, a blank test-contact card with UID ", 0), 0u) << m_out.str();
    ASSERT_EQ(run({"show", "test-contact-1"}), BenchTool::kDone) << m_err.str();
    EXPECT_NE(m_out.str().find("in the SAM slot\n  00000000\n"), std::string::npos) << m_out.str();
    EXPECT_EQ(run({"place", "test-contact-1", "field"}), BenchTool::kUsage);
    EXPECT_NE(m_err.str().find("is a contact card"), std::string::npos) << m_err.str();
    ASSERT_EQ(run({"create", "test-label", "field"}), BenchTool::kDone) << m_err.str();
    std::string error;
    std::optional<Bench> bench = BenchStore(m_folder / "bench.json").load(error);
    ASSERT_TRUE(bench) << error;
    const CardRecord *label = bench->cardNamed("test-label-1");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->uid.size(), 8u) << "the UID the entry makes";
    EXPECT_EQ(label->memory, std::vector<uint8_t>(4, 0));
    ASSERT_EQ(run({"--help"}), BenchTool::kDone);
    EXPECT_NE(m_out.str().find("test-label    a card of the tests"), std::string::npos) << m_out.str();
}

} // namespace

namespace {

using namespace vorlix;

TEST(DriverCardTypeTable, TheDemoShelfHoldsOneCardOfEveryBuiltInType) {
    Bench bench = demoBench();
    for (CardType type : {kShc1102, kIcodeSli, kTagIt, kSrf55v02p, kSrf55v10p, kAt88rf020, kSr176, kSrix4k, kTrh1064,
                          kCpuCard, kSamCard, kTypeACpuCard, kDesfire, kTypeBCpuCard}) {
        auto count = std::count_if(bench.cards.begin(), bench.cards.end(),
                                   [&](const CardRecord &card) { return card.type == type; });
        EXPECT_EQ(count, 1) << type.name();
    }
    for (const CardRecord &card : bench.cards) {
        if (card.type != kMifare1K) {
            EXPECT_EQ(card.place, Place::Shelf) << card.name;
        }
    }
}

} // namespace
