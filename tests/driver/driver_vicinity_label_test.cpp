// The ISO 15693 labels against the standard's commands and their makers'
// datasheets: I.CODE SLI 28 blocks of 4 bytes, Tag-it HF-I Plus 64 of 4,
// SRF55V02P 32 and SRF55V10P 128 pages of 8 (pages 0..2 written and locked
// by the factory); UIDs E0h, the maker's code (NXP 04h, Texas Instruments
// 07h, Infineon 05h), the chip type. Locked blocks, AFI and DSFID cannot be
// written nor locked again; the system information carries the DSFID and AFI
// after the information flags and the UID.
#include "DriverTestSupport.h"

#include "driver/src/cards/iso15693/Iso15693Label.h"
#include "driver/src/cards/iso15693/LabelFamily.h"

namespace {

using namespace vorlix;
using driver_test::hex;

constexpr uint8_t kAddressed = 0x22; // address flag and high data rate

// A label alone, powered; requests go to it as frames.
class Label {
public:
    Label(CardType type, const std::string &uid) : m_record(blankCard(type, hex(uid), "label", Place::Field)) {
        m_model = std::make_unique<Iso15693Label>(m_record);
        m_model->powerOn();
    }
    // The answer in hex, or "silent".
    std::string send(uint8_t flags, uint8_t command, const std::string &params = "") {
        std::vector<uint8_t> request{flags, command};
        bool inventory = flags & VicinityLabel::kFlagInventory; // where 20h asks for one slot
        if (!inventory && (flags & VicinityLabel::kFlagAddress)) {
            std::vector<uint8_t> uid = m_model->airUid();
            request.insert(request.end(), uid.begin(), uid.end());
        }
        std::vector<uint8_t> p = hex(params);
        request.insert(request.end(), p.begin(), p.end());
        std::optional<Frame> answer = m_model->receive(Frame::standard(request));
        return answer ? toHex(answer->bytes) : "silent";
    }
    std::string addressed(uint8_t command, const std::string &params = "") { return send(kAddressed, command, params); }
    Iso15693Label &model() { return *m_model; }
    CardRecord &record() { return m_record; }

private:
    CardRecord m_record;
    std::unique_ptr<Iso15693Label> m_model;
};

TEST(DriverVicinityLabel, EachTypeHasItsDatasheetGeometryAndAUidOfItsMakersRange) {
    struct Case {
        CardType type;
        size_t blocks, blockSize;
        const char *uidPrefix; // E0h and the maker's code
    };
    const Case cases[] = {{kIcodeSli, 28, 4, "E004"}, {kTagIt, 64, 4, "E007"}, {kSrf55v02p, 32, 8, "E005"},
                          {kSrf55v10p, 128, 8, "E005"}};
    std::mt19937 random(7);
    for (const Case &c : cases) {
        const CardTypeInfo &info = cardTypeInfo(c.type);
        EXPECT_EQ(info.air(), AirInterface::Vicinity) << c.type.name();
        EXPECT_EQ(info.uidSize, 8u);
        EXPECT_EQ(info.unitSize, c.blockSize) << c.type.name();
        EXPECT_EQ(labelGeometry(c.type).blocks, c.blocks) << c.type.name();
        for (int i = 0; i < 20; ++i) {
            std::string uid = toHex(info.randomUid(info, random));
            EXPECT_EQ(uid.substr(0, 4), c.uidPrefix) << c.type.name() << " " << uid;
            if (c.type == kIcodeSli) {
                EXPECT_EQ(uid.substr(4, 2), "01") << "the I.CODE SLI type indicator";
                EXPECT_EQ(hex(uid.substr(6, 2))[0] & 0x18, 0) << "bits 36 and 35 clear: SLI, " << uid;
            }
            if (c.type == kTagIt) {
                EXPECT_EQ(hex(uid.substr(4, 2))[0] & 0xFE, 0x80) << uid;
            }
            if (c.type == kSrf55v02p || c.type == kSrf55v10p) {
                EXPECT_EQ(hex(uid.substr(4, 2))[0] & 0x20, 0) << "bit 45 clear: plain mode, " << uid;
            }
        }
    }
}

TEST(DriverVicinityLabel, SystemInformationGivesDsfidAndAfiAfterTheUidAndTheMemorySize) {
    struct Case {
        CardType type;
        const char *uid;
        const char *sizeAndReference; // blocks - 1, block size - 1, IC reference
    };
    const Case cases[] = {{kIcodeSli, "E00401007A3C2198", "1B0301"},
                          {kTagIt, "E007804B219C06D3", "3F0300"},
                          {kSrf55v02p, "E005128C44A1307E", "1F0700"},
                          {kSrf55v10p, "E00500935D27C811", "7F0700"}};
    for (const Case &c : cases) {
        Label label(c.type, c.uid);
        ASSERT_EQ(label.addressed(VicinityLabel::kWriteDsfid, "5A"), "00");
        ASSERT_EQ(label.addressed(VicinityLabel::kWriteAfi, "C3"), "00");
        std::string airUid = toHex(label.model().airUid());
        std::vector<uint8_t> written = hex(c.uid);
        EXPECT_EQ(airUid, toHex(std::vector<uint8_t>(written.rbegin(), written.rend())));
        // Flags 00h, information flags 0Fh, UID, DSFID, AFI, memory size, IC reference.
        EXPECT_EQ(label.addressed(VicinityLabel::kSystemInformation), "000F" + airUid + "5AC3" + c.sizeAndReference)
            << c.type.name();
    }
}

TEST(DriverVicinityLabel, ALockedBlockCannotBeWrittenNorLockedAgain) {
    Label label(kIcodeSli, "E00401007A3C2198");
    struct Step {
        uint8_t command;
        const char *params;
        const char *answer;
    };
    const Step steps[] = {
        {VicinityLabel::kWriteSingle, "0511223344", "00"},
        {VicinityLabel::kReadSingle, "05", "0011223344"},
        {VicinityLabel::kLockBlock, "05", "00"},
        {VicinityLabel::kWriteSingle, "05AABBCCDD", "0112"},  // locked: its content cannot change
        {VicinityLabel::kLockBlock, "05", "0111"},            // already locked
        {VicinityLabel::kReadSingle, "05", "0011223344"},     // still readable, unchanged
        {VicinityLabel::kWriteSingle, "06AABBCCDD", "00"},    // its neighbour is free
        {VicinityLabel::kWriteSingle, "1C00000000", "0110"},  // block 28 does not exist
        {VicinityLabel::kLockBlock, "1C", "0110"},
        {VicinityLabel::kWriteSingle, "07AABBCC", "0102"},    // three bytes are no block
        {VicinityLabel::kBlockSecurity, "0403", "0000010000"}, // blocks 4..7: only 5 locked
        {VicinityLabel::kBlockSecurity, "1A01", "000000"},    // the last two blocks
        {VicinityLabel::kBlockSecurity, "1B01", "0110"},      // past the end
        {VicinityLabel::kReadMultiple, "0401", "0000000000" "11223344"},
    };
    for (const Step &s : steps)
        EXPECT_EQ(label.addressed(s.command, s.params), s.answer) << std::hex << int(s.command) << " " << s.params;
    EXPECT_EQ(label.send(kAddressed | VicinityLabel::kFlagOption, VicinityLabel::kReadMultiple, "0401"),
              "00" "0000000000" "0111223344")
        << "with the option flag each block follows its security status";
}

TEST(DriverVicinityLabel, AfiAndDsfidOnceLockedCannotBeWrittenAgain) {
    struct Case {
        uint8_t write, lock;
        size_t infoOffset; // in the system information answer, flags byte included
    };
    const Case cases[] = {{VicinityLabel::kWriteDsfid, VicinityLabel::kLockDsfid, 10},
                          {VicinityLabel::kWriteAfi, VicinityLabel::kLockAfi, 11}};
    for (const Case &c : cases) {
        Label label(kTagIt, "E007804B219C06D3");
        EXPECT_EQ(label.addressed(c.write, "12"), "00");
        EXPECT_EQ(label.addressed(c.write, "34"), "00") << "written again while unlocked";
        EXPECT_EQ(label.addressed(c.lock), "00");
        EXPECT_EQ(label.addressed(c.write, "56"), "0112") << "locked";
        EXPECT_EQ(label.addressed(c.lock), "0111") << "locked already";
        std::string info = label.addressed(VicinityLabel::kSystemInformation);
        EXPECT_EQ(info.substr(c.infoOffset * 2, 2), "34") << "the value before the lock stays";
        // The other one is still free.
        uint8_t other = c.write == VicinityLabel::kWriteDsfid ? VicinityLabel::kWriteAfi : VicinityLabel::kWriteDsfid;
        EXPECT_EQ(label.addressed(other, "77"), "00");
    }
}

TEST(DriverVicinityLabel, TheSrfFactoryPagesHoldTheUidAndAreLocked) {
    Label label(kSrf55v02p, "E005128C44A1307E");
    EXPECT_EQ(label.addressed(VicinityLabel::kReadSingle, "00"), "00E005128C44A1307E");
    EXPECT_EQ(label.addressed(VicinityLabel::kBlockSecurity, "0003"), "0001010100");
    EXPECT_EQ(label.addressed(VicinityLabel::kWriteSingle, "020102030405060708"), "0112");
    EXPECT_EQ(label.addressed(VicinityLabel::kWriteSingle, "030102030405060708"), "00");
    EXPECT_EQ(label.addressed(VicinityLabel::kReadSingle, "03"), "000102030405060708");
    EXPECT_EQ(label.addressed(VicinityLabel::kWriteSingle, "0301020304"), "0102") << "a page is 8 bytes";
}

TEST(DriverVicinityLabel, AnswersOnlyRequestsForItsUidAndStaysQuietWhenTold) {
    Label label(kIcodeSli, "E00401007A3C2198");
    std::vector<uint8_t> otherUid = hex("9821FF7A0001" "04E0");
    std::vector<uint8_t> request{kAddressed, VicinityLabel::kSystemInformation};
    request.insert(request.end(), otherUid.begin(), otherUid.end());
    EXPECT_FALSE(label.model().receive(Frame::standard(request))) << "another label's UID";
    EXPECT_EQ(label.send(VicinityLabel::kFlagHighRate, VicinityLabel::kReadSingle, "00"), "0000000000")
        << "a request without address reaches every label";
    EXPECT_EQ(label.send(0x26, VicinityLabel::kInventory, "00"), "0000" + toHex(label.model().airUid()));
    EXPECT_EQ(label.addressed(VicinityLabel::kStayQuiet), "silent");
    EXPECT_EQ(label.send(0x26, VicinityLabel::kInventory, "00"), "silent") << "quiet";
    EXPECT_EQ(label.send(VicinityLabel::kFlagHighRate, VicinityLabel::kReadSingle, "00"), "silent") << "quiet";
    EXPECT_EQ(label.addressed(VicinityLabel::kReadSingle, "00"), "0000000000") << "addressed, it still answers";
    label.model().powerOff();
    label.model().powerOn();
    EXPECT_NE(label.send(0x26, VicinityLabel::kInventory, "00"), "silent") << "a power cycle ends the quiet";
}

TEST(DriverVicinityLabel, AnInventoryWithAnAfiFindsTheLabelsOfItsFamily) {
    Label label(kIcodeSli, "E00401007A3C2198");
    ASSERT_EQ(label.addressed(VicinityLabel::kWriteAfi, "42"), "00");
    struct Case {
        const char *afi;
        bool answers;
    };
    const Case cases[] = {{"00", true}, {"42", true}, {"40", true}, {"02", true}, {"43", false}, {"52", false}};
    for (const Case &c : cases)
        EXPECT_EQ(label.send(0x36, VicinityLabel::kInventory, std::string(c.afi) + "00") != "silent", c.answers)
            << c.afi;
}

} // namespace
