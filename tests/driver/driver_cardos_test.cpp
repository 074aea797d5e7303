// The card operating system answering APDUs on a card image of the tests:
// each group is a script of commands and the answers ISO/IEC 7816-4 gives
// them, run in order on a fresh card. Cryptograms are published DES test
// vectors (key 133457799BBCDFF1 turns 0123456789ABCDEF into 85E813540F0AB405)
// or computed apart with OpenSSL's DES and two-key triple DES.
#include "DriverTestSupport.h"

#include "driver/src/cards/cos/CardOs.h"
#include "driver/src/cards/cos/CosImageBuilder.h"

namespace {

using namespace vorlix;
using namespace vorlix::cos;
using driver_test::hex;

// The card's "random" bytes: 01 23 45 67 89 AB CD EF, again and again.
void countingChallenge(uint8_t *out, size_t length) {
    for (size_t i = 0; i < length; ++i) out[i] = static_cast<uint8_t>(0x01 + 0x22 * (i % 8));
}

// MF 3F00 "TEST.MF"
//   keys: external key 00 DES 133457799BBCDFF1
//   EF 0001  16 bytes 00..0F, SFI 1, read always, update after key 00
//   DF 1001 "F0 01 02 03 04 05"
//     keys: external key 01 3DES 0123456789ABCDEF FEDCBA9876543210, internal key 02 the same,
//           PIN 01 "1234" with three tries
//     EF 0015  40 bytes, SFI 5, read always, update after PIN 01
//     EF 0016  8 bytes 11..18, read after key 01, update never
//     EF 0017  3 records of 6 bytes (record n: n n n n n n), SFI 7, read always, update after PIN 01
std::vector<uint8_t> testImage() {
    CosImageBuilder image(1024, 12, kProtocolT0, 0x11, {});
    int mf = image.addMf({'T', 'E', 'S', 'T', '.', 'M', 'F'});
    image.addKeyFile(mf, 0x0000, {{0x00, KeyUse::External, hex("133457799BBCDFF1")}}, 2);
    image.addTransparentEf(mf, 0x0001, 16, kAlways, afterKey(0x00), 1, hex("000102030405060708090A0B0C0D0E0F"));
    int df = image.addDf(mf, 0x1001, hex("F00102030405"));
    std::vector<uint8_t> key3des = hex("0123456789ABCDEFFEDCBA9876543210");
    image.addKeyFile(df, 0x0000,
                     {{0x01, KeyUse::External, key3des}, {0x02, KeyUse::Internal, key3des},
                      {0x01, KeyUse::Pin, hex("31323334"), 3}},
                     4);
    image.addTransparentEf(df, 0x0015, 40, kAlways, afterPin(0x01), 5);
    image.addTransparentEf(df, 0x0016, 8, afterKey(0x01), kNever, 0, hex("1112131415161718"));
    image.addRecordEf(df, 0x0017, 6, 3, kAlways, afterPin(0x01), 7);
    std::vector<uint8_t> memory = image.image();
    CosLayout layout(memory);
    std::optional<CosFile> records = layout.childWithId(df, 0x0017);
    for (size_t r = 0; r < 3; ++r)
        std::fill_n(memory.begin() + static_cast<std::ptrdiff_t>(records->body + 6 * r), 6, uint8_t(r + 1));
    return memory;
}

struct Step {
    const char *command;
    const char *answer; // data and SW1 SW2, hex
};

class DriverCardOs : public ::testing::Test {
protected:
    void run(std::initializer_list<Step> script) {
        int n = 0;
        for (const Step &step : script) {
            ++n;
            std::vector<uint8_t> command = hex(step.command);
            EXPECT_EQ(toHex(m_os.process(command).bytes()), step.answer) << "step " << n << ": " << step.command;
        }
    }
    CosKey key(int df, KeyUse use, uint8_t number) { return *CosLayout(m_memory).findKey(df, use, number); }

    std::vector<uint8_t> m_memory = testImage();
    CardOs m_os{m_memory, &countingChallenge};
};

// The DF's entry in the test image.
constexpr int kDf = 3;

TEST_F(DriverCardOs, SelectsTheMfDfsAndEfsByIdentifierNameAndPath) {
    run({
        // FCI of the MF: descriptor 38h (DF), identifier, name, life cycle "activated".
        {"00A40000", "6F138201388302" "3F00" "8407544553542E4D46" "8A0105" "9000"},
        {"00A4000C021001", "9000"},
        {"00A4000C020015", "9000"},          // an EF of the current DF
        {"00A4000C020001", "9000"},          // an EF of the parent
        {"00A4000C022222", "6A82"},
        {"00A4040C06F00102030405", "9000"},  // the DF by its whole name
        {"00A4040C03F00102", "9000"},        // by the beginning of its name
        {"00A4040C02A000", "6A82"},
        {"00A4010C020015", "6A82"},          // P1 01 selects DFs only
        {"00A4020C020015", "9000"},          // P1 02 EFs only
        {"00A4030C", "9000"},                // the parent of the DF: the MF
        {"00A4030C", "6A82"},                // the MF has none
        {"00A4080C0410010017", "9000"},      // a path from the MF
        {"00A4090C021001", "6A82"},          // from the current DF (1001's parent) 1001/1001 is not there
        {"00A4000C03100100", "6700"},
        {"00A4050C021001", "6A86"},
        {"00A40010021001", "6A86"},
        // FCP of a transparent EF: descriptor 01h, identifier, size 40, SFI 5.
        {"00A40004020015", "6211" "820101" "83020015" "80020028" "880105" "8A0105" "9000"},
        // and of a record EF: descriptor 02h, data coding 21h, 3 records of 6 bytes.
        {"00A40004020017", "6215" "82050221000603" "83020017" "80020012" "880107" "8A0105" "9000"},
    });
}

TEST_F(DriverCardOs, ReadsAndUpdatesTransparentEfsAtOffsetsWithinTheirSize) {
    run({
        {"00B0000004", "6986"}, // no current EF yet
        {"00A4000C020001", "9000"},
        {"00B0000004", "000102039000"},
        {"00B0000C08", "0C0D0E0F6282"},           // the end comes before the 8 bytes asked for
        {"00B0000000", "000102030405060708090A0B0C0D0E0F9000"}, // Le 00: what there is
        {"00B0001001", "6B00"},                   // the offset is past the file
        {"00B07FFF01", "6B00"},
        {"00B00000", "6700"},                     // no Le
        {"00B000000100", "6700"},                 // data to a read
        {"00B0810204", "020304059000"},           // by short identifier 1, offset 2
        {"00B0820004", "6A82"},
        {"00B0A10004", "6A86"},
        {"00D6000002AABB", "6982"},               // updating needs key 00
        {"00A4000C021001", "9000"},
        {"00A4000C020015", "9000"},
        {"00D6000002AABB", "6982"},               // this one needs PIN 01
        {"002000010431323334", "9000"},
        {"00D6002602AABB", "9000"},               // the last two bytes
        {"00D6002703AABBCC", "6A84"},             // one more than the file holds
        {"00D6002801AA", "6B00"},
        {"00D60000", "6700"},                     // nothing to write
        {"00B0002404", "0000AABB9000"},
        {"00B0850004", "000000009000"},           // by SFI 5
    });
}

TEST_F(DriverCardOs, ReadsAndUpdatesRecords) {
    run({
        {"00A4000C021001", "9000"},
        {"00B2013C00", "0101010101019000"},       // record 1 of SFI 7, whole
        {"00B2020406", "0202020202029000"},       // the current EF is now 0017
        {"00B2030403", "6C06"},                   // a record is read whole: its length
        {"00B2040400", "6A83"},
        {"00B2000400", "6A86"},                   // no current record is kept
        {"00B2010500", "6A86"},
        {"00DC010406AABBCCDDEEFF", "6982"},       // updating needs PIN 01
        {"002000010431323334", "9000"},
        {"00DC010405AABBCCDDEE", "6700"},         // a whole record or nothing
        {"00DC020406AABBCCDDEEFF", "9000"},
        {"00B2020400", "AABBCCDDEEFF9000"},
        {"00B2012C00", "6981"},                   // SFI 5 is transparent
        {"00A4000C020017", "9000"},
        {"00B0000001", "6981"},                   // and 0017 has records
        {"00A4000C020000", "9000"},               // the key file
        {"00B2010400", "6982"},                   // is never read
    });
}

TEST_F(DriverCardOs, RefusesWhatItDoesNotSpeak) {
    run({
        {"80A4000C023F00", "6E00"},
        {"FFB0000001", "6E00"},
        {"01A4000C023F00", "6881"},   // logical channel 1
        {"0CB0000001", "6882"},       // secure messaging
        {"10B0000001", "6884"},       // command chaining
        {"0070000001", "6D00"},
        {"00E0000000", "6D00"},
        {"00A4", "6700"},             // no header
        {"00A4000C0512", "6700"},     // Lc says 5, one byte follows
        {"00A4000C0012", "6700"},     // Lc 00 is no short APDU
        {"00A4000C023F000000", "6700"},
    });
}

TEST_F(DriverCardOs, ExternalAuthenticationWithDesOpensTheMfKeysFiles) {
    run({
        {"00A4000C020001", "9000"},
        {"00D6000002AABB", "6982"},
        {"0082000008" "85E813540F0AB405", "6985"},  // no challenge asked yet
        {"0084000008", "0123456789ABCDEF9000"},
        {"0082000008" "85E813540F0AB406", "6300"},  // wrong: the key has no counter
        {"0082000008" "85E813540F0AB405", "6985"},  // the challenge was used up
        {"0084000008", "0123456789ABCDEF9000"},
        {"0082000008" "85E813540F0AB405", "9000"},
        {"00D6000002AABB", "9000"},
        {"00B0000003", "AABB029000"},
        {"00A4000C021001", "9000"},                 // key 00 of the MF still counts below it
        {"00A4000C020001", "9000"},
        {"00D6000201CC", "9000"},
    });
}

TEST_F(DriverCardOs, ExternalAuthenticationWithTripleDesOpensTheDfsFileUntilTheDfIsLeft) {
    run({
        {"00A4000C021001", "9000"},
        {"00A4000C020016", "9000"},
        {"00B0000008", "6982"},
        {"0084000008", "0123456789ABCDEF9000"},
        {"0082000108" "1A4D672DCA6CB335", "9000"},
        {"00B0000008", "11121314151617189000"},
        {"00D600000100", "6982"},                   // never updated
        {"00A4000C023F00", "9000"},
        {"00A4000C021001", "9000"},
        {"00A4000C020016", "9000"},
        {"00B0000008", "6982"},                     // leaving the DF lost the key
        // A four-byte challenge is padded with zeros to the block encrypted.
        {"0084000004", "012345679000"},
        {"0082000108" "85E813540F0AB405", "6300"},
        {"00A4000C023F00", "9000"},
        {"0084000004", "012345679000"},
        {"0082000008" "54290DBB651898AC", "9000"},
    });
}

TEST_F(DriverCardOs, ChallengesAndAuthenticationCommandsCheckTheirArguments) {
    run({
        {"0084000004", "012345679000"},
        {"0084000008", "0123456789ABCDEF9000"},
        {"0084000005", "6700"},
        {"0084000000", "6700"},   // Le 00 is 256 bytes
        {"00840000", "6700"},
        {"0084000108", "6A86"},
        {"0082000007" "85E813540F0AB4", "6700"},
        {"0082010008" "85E813540F0AB405", "6A86"},
        {"0082000508" "85E813540F0AB405", "6A88"},  // no external key 05
        {"00A4000C021001", "9000"},
        {"0088000208" "0123456789ABCDEF", "1A4D672DCA6CB3359000"},
        {"0088000210" "0123456789ABCDEF0123456789ABCDEF", "1A4D672DCA6CB3351A4D672DCA6CB3359000"},
        {"0088000207" "0123456789ABCD", "6700"},
        {"0088000108" "0123456789ABCDEF", "6A88"},  // key 01 authenticates the terminal only
        {"0088004208" "0123456789ABCDEF", "6A86"},
    });
}

TEST_F(DriverCardOs, AWrongPinCostsATryUntilItIsBlockedAndTheCountIsKeptOnTheCard) {
    run({
        {"00A4000C021001", "9000"},
        {"00200001", "63C3"},                 // no PIN: the tries left
        {"002000010431313131", "63C2"},
        {"002000010431323334", "9000"},       // right: the count is full again
        {"00200001", "9000"},
        {"002000010431313131", "63C2"},
        {"0020000103313233", "63C1"},         // a PIN of another length is wrong too
        {"002000010431313131", "63C0"},
        {"002000010431323334", "6983"},       // blocked, even for the right PIN
        {"00200001", "6983"},
        {"00A4000C020015", "9000"},
        {"00D6000001AA", "6982"},
        {"0020000203313233", "6A88"},
        {"0020010103313233", "6A86"},
    });
    EXPECT_EQ(key(kDf, KeyUse::Pin, 0x01).triesLeft, 0) << "the counter is in the card's memory";
}

TEST_F(DriverCardOs, ResetForgetsTheSelectionThePresentedKeysAndTheChallenge) {
    run({
        {"00A4000C021001", "9000"},
        {"002000010431323334", "9000"},
        {"0084000008", "0123456789ABCDEF9000"},
    });
    m_os.reset();
    run({
        {"00A4000C020015", "6A82"},           // the MF is current again
        {"00A4000C021001", "9000"},
        {"0082000108" "1A4D672DCA6CB335", "6985"},
        {"00A4000C020015", "9000"},
        {"00D6000001AA", "6982"},
    });
}

TEST(DriverCardOsImage, ADamagedImageHidesItsFilesButNeverReadsOutsideTheCard) {
    std::vector<uint8_t> memory = testImage();
    CosLayout layout(memory);
    ASSERT_TRUE(layout.recognised());
    ASSERT_TRUE(layout.childWithId(0, 0x0001));
    const size_t ef0001 = kHeaderSize + 2 * kEntrySize; // entry 2
    memory[ef0001 + 6] = 0xFF;                           // its size runs past the memory
    EXPECT_FALSE(layout.childWithId(0, 0x0001));
    memory[ef0001 + 6] = 0x00;
    memory[ef0001 + 1] = 0x05;                           // its DF comes after it
    EXPECT_FALSE(layout.childWithId(0, 0x0001));
    memory[0] = 0x02;                                    // a format the card does not know
    EXPECT_FALSE(layout.recognised());
    CardOs os(memory, &countingChallenge);
    EXPECT_EQ(toHex(os.process(hex("00A4000C023F00")).bytes()), "6A82");
    memory[0] = kFormat;
    EXPECT_EQ(toHex(os.process(hex("00A4000C023F00")).bytes()), "9000");
    memory[kHeaderSize + 1] = 0x00;                      // the MF claims a parent
    EXPECT_FALSE(layout.recognised());
    EXPECT_EQ(toHex(os.process(hex("00A4000C023F00")).bytes()), "6A82");
    memory.assign(8, 0x01);                              // shorter than the header
    EXPECT_FALSE(layout.recognised());
    EXPECT_EQ(toHex(os.process(hex("00B0000001")).bytes()), "6A82");
    EXPECT_EQ(toHex(os.process(hex("0084000004")).bytes()), "012345679000") << "needs no file";
}

} // namespace
