// The ISO 14443-A air interface: a card's states (idle, ready, active,
// halt), wake-up, power, cascade levels, and several cards in the field
// resolved by the bit-oriented anticollision, always the same way.
#include "DriverTestSupport.h"

namespace {

using namespace vorlix;
using driver_test::hex;

// Cards lying together in one field, powered.
class Field {
public:
    explicit Field(std::vector<CardRecord> cards) : m_records(std::move(cards)) {
        std::vector<std::unique_ptr<Iso14443aPicc>> models;
        for (CardRecord &r : m_records) {
            if (r.type == kUltraLight)
                models.push_back(std::make_unique<UltraLightCard>(r));
            else
                models.push_back(std::make_unique<ClassicCard>(r));
        }
        m_field.setCards(std::move(models));
        m_field.switchOn();
    }
    Status request(uint8_t mode, uint16_t *atqa = nullptr) {
        uint16_t a = 0;
        Status s = m_field.request(mode, a);
        if (atqa) *atqa = a;
        return s;
    }
    // Anticollision and select of cascade level 1; the UID CLn, or the status.
    std::string selectOne() {
        std::array<uint8_t, 5> cascade{};
        uint8_t sak = 0;
        if (Status s = m_field.anticollision(0, cascade); s != Status::Ok) return "status " + std::to_string(code(s));
        if (Status s = m_field.select(0, cascade, sak); s != Status::Ok) return "status " + std::to_string(code(s));
        return toHex(cascade.data(), 4);
    }
    TypeAField &front() { return m_field; }

private:
    std::vector<CardRecord> m_records;
    TypeAField m_field;
};

CardRecord classic(const char *uid) { return blankCard(kMifare1K, hex(uid), uid, Place::Field); }

TEST(DriverTypeAField, EachCardTypeAnswersItsOwnAtqaAndSak) {
    struct Case {
        CardType type;
        const char *uid;
        uint16_t atqa;
        uint8_t sak;
    };
    const Case cases[] = {{kMifare1K, "11223344", 0x0004, 0x08},
                          {kMifare4K, "11223344", 0x0002, 0x18},
                          {kUltraLight, "04112233445566", 0x0044, 0x00}};
    for (Case c : cases) {
        Field field({blankCard(c.type, hex(c.uid), "card", Place::Field)});
        uint16_t atqa = 0;
        ASSERT_EQ(field.request(0x26, &atqa), Status::Ok);
        EXPECT_EQ(atqa, c.atqa) << c.uid;
        std::vector<uint8_t> uid;
        ASSERT_EQ(field.front().selectWholeUid(uid), Status::Ok);
        EXPECT_EQ(toHex(uid), c.uid);
        Reception r = field.front().exchange(Frame::shortFrame(0x52));
        EXPECT_FALSE(r.frame) << "a selected card takes a request as unexpected and goes idle";
    }
}

TEST(DriverTypeAField, AnEmptyFieldOrACarrierOffAnswersNothing) {
    Field empty({});
    EXPECT_EQ(empty.request(0x52), Status::NoCard);
    Field one({classic("11223344")});
    one.front().switchOff();
    EXPECT_EQ(one.request(0x52), Status::NoCard);
}

TEST(DriverTypeAField, ASelectedCardTakesARequestAsUnexpectedAndGoesIdle) {
    Field field({classic("11223344")});
    ASSERT_EQ(field.request(0x26), Status::Ok);
    ASSERT_EQ(field.selectOne(), "11223344");
    EXPECT_EQ(field.request(0x26), Status::NoCard);
    EXPECT_EQ(field.request(0x26), Status::Ok) << "now idle, it answers";
}

TEST(DriverTypeAField, OnlyWakeUpReachesAHaltedCard) {
    Field field({classic("11223344")});
    ASSERT_EQ(field.request(0x26), Status::Ok);
    ASSERT_EQ(field.selectOne(), "11223344");
    ASSERT_EQ(field.front().halt(), Status::Ok);
    EXPECT_EQ(field.front().halt(), Status::NoCard) << "no card is selected any more";
    EXPECT_EQ(field.request(0x26), Status::NoCard);
    ASSERT_EQ(field.request(0x52), Status::Ok);
    ASSERT_EQ(field.selectOne(), "11223344");
    // Woken from halt, a card that falls back returns to halt: a raw READ
    // outside a session is refused with a NAK.
    Reception nak = field.front().exchange(Frame::withCrc(hex("3000")));
    ASSERT_TRUE(nak.frame);
    EXPECT_EQ(*nak.frame, Frame::nibble(0x4));
    EXPECT_EQ(field.request(0x26), Status::NoCard);
    EXPECT_EQ(field.request(0x52), Status::Ok);
}

TEST(DriverTypeAField, SwitchingTheCarrierOffAndOnWakesHaltedCards) {
    Field field({classic("11223344")});
    ASSERT_EQ(field.request(0x26), Status::Ok);
    ASSERT_EQ(field.selectOne(), "11223344");
    ASSERT_EQ(field.front().halt(), Status::Ok);
    field.front().switchOff();
    field.front().switchOn();
    EXPECT_EQ(field.request(0x26), Status::Ok);
}

TEST(DriverTypeAField, AnticollisionFollowsTheOneAtEveryCollision) {
    // The UIDs first differ in bit 0 of byte 3, then the next pair deeper.
    Field field({classic("11223344"), classic("11223345"), classic("91223344")});
    uint16_t atqa = 0;
    ASSERT_EQ(field.request(0x26, &atqa), Status::Ok);
    EXPECT_EQ(atqa, 0x0004);
    // Bit 7 of byte 0 is the first collision: 91.. wins; then, of the others,
    // bit 0 of byte 3 picks 45.
    EXPECT_EQ(field.selectOne(), "91223344");
    ASSERT_EQ(field.front().halt(), Status::Ok);
    ASSERT_EQ(field.request(0x26), Status::Ok);
    EXPECT_EQ(field.selectOne(), "11223345");
    ASSERT_EQ(field.front().halt(), Status::Ok);
    ASSERT_EQ(field.request(0x26), Status::Ok);
    EXPECT_EQ(field.selectOne(), "11223344");
    ASSERT_EQ(field.front().halt(), Status::Ok);
    EXPECT_EQ(field.request(0x26), Status::NoCard);
}

TEST(DriverTypeAField, SelectingOneCardSendsTheOthersBackToIdle) {
    Field field({classic("11223344"), classic("55667788")});
    ASSERT_EQ(field.request(0x26), Status::Ok);
    std::string first = field.selectOne();
    ASSERT_EQ(first.size(), 8u);
    ASSERT_NE(field.front().activeCard(), nullptr);
    EXPECT_EQ(field.front().activeCard()->record().name, first);
    // The other is idle again, so a new request finds it, not the selected one.
    ASSERT_EQ(field.request(0x26), Status::Ok);
    std::string second = field.selectOne();
    EXPECT_NE(second, first);
    EXPECT_EQ(field.front().activeCard()->record().name, second);
}

TEST(DriverTypeAField, ADoubleSizeUidIsSelectedThroughTwoCascadeLevels) {
    Field field({blankCard(kUltraLight, hex("04A35B12C46F80"), "ul", Place::Field)});
    ASSERT_EQ(field.request(0x26), Status::Ok);
    std::array<uint8_t, 5> cascade{};
    uint8_t sak = 0;
    ASSERT_EQ(field.front().anticollision(0, cascade), Status::Ok);
    EXPECT_EQ(toHex(cascade.data(), 5), "8804A35B74") << "cascade tag, three UID bytes, BCC";
    ASSERT_EQ(field.front().select(0, cascade, sak), Status::Ok);
    EXPECT_EQ(sak, 0x04) << "UID not complete";
    EXPECT_EQ(field.front().activeCard(), nullptr);
    ASSERT_EQ(field.front().anticollision(1, cascade), Status::Ok);
    EXPECT_EQ(toHex(cascade.data(), 5), "12C46F8039");
    ASSERT_EQ(field.front().select(1, cascade, sak), Status::Ok);
    EXPECT_EQ(sak, 0x00);
    EXPECT_NE(field.front().activeCard(), nullptr);
}

TEST(DriverTypeAField, MixedCardsAreSelectedOneAfterTheOther) {
    Field field({classic("11223344"), blankCard(kUltraLight, hex("04A35B12C46F80"), "ul", Place::Field)});
    std::vector<std::string> found;
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(field.request(0x26), Status::Ok);
        std::vector<uint8_t> uid;
        ASSERT_EQ(field.front().selectWholeUid(uid), Status::Ok);
        found.push_back(toHex(uid));
        ASSERT_EQ(field.front().halt(), Status::Ok);
    }
    // Bit 0 goes first: it is set in 11, clear in the cascade tag 88.
    EXPECT_EQ(found, (std::vector<std::string>{"11223344", "04A35B12C46F80"}));
}

TEST(DriverTypeAField, FramesOutOfPlaceSendAReadyCardBackToIdle) {
    struct Case {
        const char *frame;
        bool crc;
        const char *what;
    };
    const Case cases[] = {
        {"9520", false, "anticollision of the wrong cascade level"},
        {"9370112233440000", false, "select without CRC"},
        {"9370112233449999", true, "select of another UID"},
        {"93", false, "a lone SEL"},
        {"5000", true, "halt before selection"},
    };
    for (const Case &c : cases) {
        Field field({classic("11223344")});
        ASSERT_EQ(field.request(0x26), Status::Ok);
        Frame frame = c.crc ? Frame::withCrc(hex(c.frame)) : Frame::standard(hex(c.frame));
        EXPECT_FALSE(field.front().exchange(frame).frame) << c.what;
        EXPECT_EQ(field.request(0x26), Status::Ok) << c.what << ": the card is idle again";
    }
}

} // namespace
