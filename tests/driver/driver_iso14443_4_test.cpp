// ISO/IEC 14443-4 between the reader and the smart cards: RATS and the ATS
// of a type A card, the block numbers of I- and R-blocks, chaining both ways
// as the frame sizes require, S(DESELECT) and the activation it calls for
// afterwards; on type B the ATQB, the slots that part several cards in the
// field, ATTRIB and HLTB. The cards' commands go to the card operating
// system: SELECT of the MF (P2 0Ch: no answer data) is 9000h, and EF 0001h
// of the MF holds 32 bytes that READ BINARY by its SFI 1 reads.
#include "DriverTestSupport.h"

#include "driver/src/air/TypeBField.h"
#include "driver/src/cards/typeacpu/TypeACpuCard.h"
#include "driver/src/cards/typeacpu/TypeACpuFamily.h"
#include "driver/src/cards/typebcpu/TypeBCpuCard.h"
#include "driver/src/cards/typebcpu/TypeBCpuFamily.h"

#include <deque>
#include <set>

namespace {

using namespace vorlix;
using driver_test::hex;

const char *const kSelectMf = "00A4000C023F00";
const char *const kReadEf0001 = "00B0810020"; // 32 bytes by SFI 1
const std::string kEf0001Answer = std::string(64, '0') + "9000";

// The answer's bytes without their CRC_A, in hex; "-" when the card kept
// silent, "CRC" when the CRC was wrong.
std::string sendA(TypeAField &field, const std::string &block) {
    Reception r = field.exchange(Frame::withCrc(hex(block)));
    if (!r.frame) return "-";
    if (!r.frame->hasValidCrc()) return "CRC";
    return toHex(std::vector<uint8_t>(r.frame->bytes.begin(), r.frame->bytes.end() - 2));
}

class DriverTypeASmartCard : public ::testing::Test {
protected:
    // Power, REQA and select: the card waits for RATS.
    void SetUp() override {
        driver_test::aloneInField<TypeACpuCard>(m_field, m_record);
        ASSERT_EQ(driver_test::findCard(m_field), Status::Ok);
    }
    std::string send(const std::string &block) { return sendA(m_field, block); }

    CardRecord m_record = blankCard(kTypeACpuCard, hex("3B8E217D"), "pro", Place::Field);
    TypeAField m_field;
};

TEST_F(DriverTypeASmartCard, RatsIsAnsweredWithTheAtsItsLengthFirst) {
    std::string ats = send("E080"); // frames of 256 bytes for the reader, CID 0
    // TL 11h (17 bytes), T0 78h: TA, TB and TC follow, FSCI 8; TA 80h, TB 70h,
    // TC 02h; the historical bytes of the card's image: compact-TLV 80h, card
    // service data 31 80, card capabilities 73 F0 21 00, issuer's data 54 and
    // the serial number.
    EXPECT_EQ(ats, "11" "78" "80" "70" "02" "80318073F0210054" "3B8E217D");
    EXPECT_EQ(hex(ats).size(), hex(ats)[0]) << "TL counts the whole ATS";
}

TEST_F(DriverTypeASmartCard, OnlyAValidRatsStartsTheProtocol) {
    struct Case {
        const char *what;
        std::vector<std::string> frames; // after select
        std::vector<std::string> answers;
    };
    const std::string ats = "117880700280318073F02100543B8E217D";
    const Case cases[] = {
        {"RATS then an I-block", {"E080", std::string("02") + kSelectMf}, {ats, "029000"}},
        {"a second RATS is no block and is ignored", {"E080", "E080", std::string("02") + kSelectMf},
         {ats, "-", "029000"}},
        {"CID 15 is reserved: no RATS, the card goes back to idle", {"E08F", "E080"}, {"-", "-"}},
        {"a block before RATS sends the card back to idle", {std::string("02") + kSelectMf, "E080"}, {"-", "-"}},
        {"a RATS with a CID answers blocks naming it", {"E081", std::string("0A01") + kSelectMf},
         {ats, "0A019000"}},
        {"a card given CID 1 ignores blocks without it", {"E081", std::string("02") + kSelectMf}, {ats, "-"}},
        {"blocks with a NAD are ignored (not supported)", {"E080", std::string("0600") + kSelectMf}, {ats, "-"}},
    };
    for (const Case &c : cases) {
        SetUp();
        for (size_t i = 0; i < c.frames.size(); ++i) EXPECT_EQ(send(c.frames[i]), c.answers[i]) << c.what << " #" << i;
    }
}

TEST_F(DriverTypeASmartCard, BlockNumbersToggleAndAnRBlockOfTheCardsNumberRepeatsTheLastBlock) {
    ASSERT_NE(send("E080"), "-");
    struct Step {
        std::string block, answer;
    };
    const std::string selectMf = kSelectMf;
    const Step steps[] = {
        {"02" + selectMf, "029000"}, // the reader's block 0: the card answers with block number 0
        {"03" + selectMf, "039000"}, // then 1
        {"A3", "039000"},            // R(ACK) with the card's number: the last block again
        {"B3", "039000"},            // R(NAK) with the card's number: the same
        {"B2", "A3"},                // R(NAK) with the other number: R(ACK) of the card's
        {"02" + selectMf, "029000"}, // the exchange goes on with block 0
    };
    for (const Step &s : steps) EXPECT_EQ(send(s.block), s.answer) << s.block;
}

TEST_F(DriverTypeASmartCard, CommandsAndAnswersAreChainedAsTheFrameSizesRequire) {
    ASSERT_NE(send("E000"), "-"); // the reader takes frames of 16 bytes: 13 bytes of INF
    // A command in two parts: the card acknowledges the first with R(ACK).
    EXPECT_EQ(send("1200A4"), "A2");
    EXPECT_EQ(send("03000C023F00"), "039000");
    // 34 answer bytes: 13, 13 and 8, each chained one fetched with R(ACK).
    EXPECT_EQ(send(std::string("02") + kReadEf0001), "12" + kEf0001Answer.substr(0, 26));
    EXPECT_EQ(send("A3"), "13" + kEf0001Answer.substr(26, 26));
    EXPECT_EQ(send("A2"), "02" + kEf0001Answer.substr(52));
    // A new command in the middle of a chained answer drops what was left of it.
    EXPECT_EQ(send(std::string("03") + kReadEf0001), "13" + kEf0001Answer.substr(0, 26));
    EXPECT_EQ(send(std::string("02") + kSelectMf), "029000");
    EXPECT_EQ(send("A3"), "-") << "nothing is chained any more";
}

TEST_F(DriverTypeASmartCard, TheReaderActivatesChainsAndDeselects) {
    std::vector<uint8_t> uid, ats, answer;
    EXPECT_EQ(m_field.activate(Iso14443aPicc::kWupA, uid, ats), Status::NoCard)
        << "a selected card takes a request for an unexpected command and goes back to idle";
    ASSERT_EQ(m_field.activate(Iso14443aPicc::kReqA, uid, ats), Status::Ok) << "and answers from idle";
    EXPECT_EQ(toHex(uid), "3B8E217D");
    EXPECT_EQ(ats.size(), 17u);
    EXPECT_EQ(m_field.activate(Iso14443aPicc::kReqA, uid, ats), Status::NoCard)
        << "activating again deselects the card: it halts";
    ASSERT_EQ(m_field.activate(Iso14443aPicc::kWupA, uid, ats), Status::Ok);
    ASSERT_EQ(m_field.command(hex(kSelectMf), answer), Status::Ok);
    EXPECT_EQ(toHex(answer), "9000");
    // A command longer than the card's 256-byte frames goes in two blocks.
    std::vector<uint8_t> update = hex("00D6810000");
    update.resize(5 + 255, 0x00);
    update[4] = 0xFF;
    ASSERT_EQ(m_field.command(update, answer), Status::Ok);
    // The whole APDU arrived (a cut one would be 6700h, wrong length) and
    // met the EF's access condition: updated only after key 00.
    EXPECT_EQ(toHex(answer), "6982");
    ASSERT_EQ(m_field.command(hex(kReadEf0001), answer), Status::Ok);
    EXPECT_EQ(toHex(answer), kEf0001Answer);

    ASSERT_EQ(m_field.deselect(), Status::Ok);
    EXPECT_EQ(m_field.command(hex(kSelectMf), answer), Status::NoCard) << "deselected";
    EXPECT_EQ(m_field.deselect(), Status::NoCard) << "nothing left to deselect";
    EXPECT_EQ(m_field.activate(Iso14443aPicc::kReqA, uid, ats), Status::NoCard) << "a halted card ignores REQA";
    ASSERT_EQ(m_field.activate(Iso14443aPicc::kWupA, uid, ats), Status::Ok) << "WUPA wakes it";
    ASSERT_EQ(m_field.command(hex(kSelectMf), answer), Status::Ok);
    EXPECT_EQ(toHex(answer), "9000");
}

TEST_F(DriverTypeASmartCard, ACardWithoutTheProtocolIsNotActivated) {
    CardRecord classic = blankCard(kMifare1K, hex("11223344"), "1k", Place::Field);
    TypeAField field;
    driver_test::aloneInField<ClassicCard>(field, classic);
    std::vector<uint8_t> uid, ats, answer;
    EXPECT_EQ(field.activate(Iso14443aPicc::kReqA, uid, ats), Status::Refused) << "SAK 08h: no ISO/IEC 14443-4";
    EXPECT_EQ(field.command(hex(kSelectMf), answer), Status::NoCard);
}

// A type A card that answers RATS with a short ATS and then each block with
// the next of its scripted answers (silence when none is left), noting what
// the reader sent: to see the reader keep the protocol's rules with a card
// that asks for time or breaks them.
class ScriptedCard : public Iso14443aPicc {
public:
    using Iso14443aPicc::Iso14443aPicc;
    std::vector<std::string> script, heard;

protected:
    std::optional<Frame> activeFrame(const Frame &frame) override {
        std::string block = toHex(std::vector<uint8_t>(frame.bytes.begin(), frame.bytes.end() - 2));
        if (block.substr(0, 2) == "E0") return Frame::withCrc(hex("0575778102")); // FSCI 5
        heard.push_back(block);
        if (script.empty()) return std::nullopt;
        std::string next = script.front();
        script.erase(script.begin());
        return Frame::withCrc(hex(next));
    }
};

TEST(DriverBlockLink, TheReaderKeepsTheRulesWithACardThatAsksForTimeOrBreaksThem) {
    struct Case {
        const char *what;
        std::vector<std::string> script;
        Status status;
        const char *answer;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"an answer", {"029000"}, Status::Ok, "9000", {"0200B0"}},
        {"S(WTX) is granted as asked, then the answer comes", {"F201", "029000"}, Status::Ok, "9000",
         {"0200B0", "F201"}},
        {"a chained answer is fetched with R(ACK)", {"1290", "0300"}, Status::Ok, "9000", {"0200B0", "A3"}},
        {"an I-block with the reader's other number", {"039000"}, Status::Refused, "", {"0200B0"}},
        {"an R(ACK) where the answer is due", {"A2"}, Status::Refused, "", {"0200B0"}},
        {"silence", {}, Status::NoCard, "", {"0200B0"}},
    };
    for (const Case &c : cases) {
        CardRecord record = blankCard(kTypeACpuCard, hex("3B8E217D"), "scripted", Place::Field);
        TypeAField field;
        ScriptedCard &card = driver_test::aloneInField<ScriptedCard>(field, record);
        std::vector<uint8_t> uid, ats, answer;
        ASSERT_EQ(field.activate(Iso14443aPicc::kReqA, uid, ats), Status::Ok) << c.what;
        card.script = c.script;
        EXPECT_EQ(field.command(hex("00B0"), answer), c.status) << c.what;
        EXPECT_EQ(toHex(answer), c.answer) << c.what;
        EXPECT_EQ(card.heard, c.heard) << c.what;
        if (c.status != Status::Ok) {
            card.script = {"029000"};
            EXPECT_EQ(field.command(hex("00B0"), answer), Status::NoCard) << c.what << ": the link has ended";
        }
    }
}

// Type B: cards in a field of their own.
class DriverTypeBSmartCard : public ::testing::Test {
protected:
    void lay(const std::vector<std::string> &pupis) {
        m_records.clear();
        for (const std::string &pupi : pupis)
            m_records.push_back(blankCard(kTypeBCpuCard, hex(pupi), "b-" + pupi, Place::Field));
        std::vector<std::unique_ptr<Iso14443bPicc>> cards;
        for (CardRecord &record : m_records) cards.push_back(std::make_unique<TypeBCpuCard>(record));
        m_field.setCards(std::move(cards));
        m_field.switchOn();
    }
    std::string send(const std::string &frame) {
        Reception r = m_field.exchange(Frame::standard(hex(frame)));
        return r.frame ? toHex(r.frame->bytes) : "-";
    }

    std::deque<CardRecord> m_records;
    TypeBField m_field;
};

TEST_F(DriverTypeBSmartCard, TheAtqbIs50hThePupiApplicationDataAndProtocolInformation) {
    lay({"5C1D9E42"});
    std::vector<uint8_t> atqb;
    ASSERT_EQ(m_field.request(false, atqb), Status::Ok);
    // 12 bytes: 50h, the PUPI, AFI 00h, CRC_B of the AID 0000h, one
    // application; 106 kbit/s only, FSCI 8 and ISO/IEC 14443-4, FWI 7 with CID.
    EXPECT_EQ(toHex(atqb), "50" "5C1D9E42" "00000001" "008171");
}

TEST_F(DriverTypeBSmartCard, FramesOfTheType3ProtocolAreAnsweredAsItSays) {
    lay({"5C1D9E42"});
    struct Step {
        const char *what, *frame, *answer;
    };
    const Step steps[] = {
        {"ATTRIB before an ATQB", "1D5C1D9E4200080100", "-"},
        {"REQB, AFI of another family", "051000", "-"},
        {"REQB, every family, one slot", "050000", "505C1D9E4200000001008171"},
        {"ATTRIB for another PUPI", "1D111111110008010000", "-"},
        {"ATTRIB: MBLI 0 and CID 0", "1D5C1D9E4200080100", "00"},
        {"an active card ignores REQB", "050000", "-"},
        {"I-block 0 after ATTRIB", "0200A4000C023F00", "029000"},
        {"HLTB of another PUPI", "5011111111", "-"},
        {"HLTB", "505C1D9E42", "00"},
        {"a halted card ignores REQB", "050000", "-"},
        {"and blocks", "0300A4000C023F00", "-"},
        {"WUPB wakes it", "050008", "505C1D9E4200000001008171"},
    };
    for (const Step &s : steps) EXPECT_EQ(send(s.frame), s.answer) << s.what;
}

TEST_F(DriverTypeBSmartCard, SlotsPartSeveralCardsAndEachIsFoundInTurn) {
    const std::vector<std::string> pupis = {"5C1D9E42", "A1B2C3D4", "0F0E0D0C", "77665544"};
    lay(pupis);
    std::set<std::string> found;
    for (size_t i = 0; i < pupis.size(); ++i) {
        std::vector<uint8_t> atqb;
        ASSERT_EQ(m_field.request(false, atqb), Status::Ok) << "request " << i;
        ASSERT_EQ(atqb.size(), 12u);
        EXPECT_EQ(atqb[0], 0x50);
        found.insert(toHex(std::vector<uint8_t>(atqb.begin() + 1, atqb.begin() + 5)));
        ASSERT_EQ(m_field.halt(), Status::Ok) << "the card of that ATQB is the one halted";
    }
    EXPECT_EQ(found, std::set<std::string>(pupis.begin(), pupis.end())) << "each card once";
    std::vector<uint8_t> atqb;
    EXPECT_EQ(m_field.request(false, atqb), Status::NoCard) << "all halted";
    EXPECT_EQ(m_field.request(true, atqb), Status::Ok) << "WUPB wakes them";
}

TEST_F(DriverTypeBSmartCard, TheReaderAttribsOnTheFirstCommandAndDeselects) {
    lay({"5C1D9E42", "A1B2C3D4"});
    std::vector<uint8_t> atqb, answer;
    EXPECT_EQ(m_field.command(hex(kSelectMf), answer), Status::NoCard) << "no card chosen yet";
    ASSERT_EQ(m_field.request(false, atqb), Status::Ok);
    ASSERT_EQ(m_field.command(hex(kSelectMf), answer), Status::Ok);
    EXPECT_EQ(toHex(answer), "9000");
    ASSERT_EQ(m_field.command(hex(kReadEf0001), answer), Status::Ok);
    EXPECT_EQ(toHex(answer), kEf0001Answer);
    ASSERT_EQ(m_field.deselect(), Status::Ok);
    EXPECT_EQ(m_field.command(hex(kSelectMf), answer), Status::NoCard) << "deselected";
    // The other card answers the next request; the deselected one is halted.
    std::vector<uint8_t> next;
    ASSERT_EQ(m_field.request(false, next), Status::Ok);
    EXPECT_NE(toHex(next), toHex(atqb));
    ASSERT_EQ(m_field.command(hex(kSelectMf), answer), Status::Ok);
    EXPECT_EQ(m_field.request(false, next), Status::NoCard) << "a new request deselects the active card: both halted";
    EXPECT_EQ(m_field.request(true, next), Status::Ok) << "WUPB wakes them";
    ASSERT_EQ(m_field.command(hex(kSelectMf), answer), Status::Ok);
    m_field.switchOff();
    EXPECT_EQ(m_field.command(hex(kSelectMf), answer), Status::NoCard) << "no carrier, no session";
}

} // namespace
