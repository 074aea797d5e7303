// The DESFire-class card: its blank memory and UID, its activation (7-byte
// UID, ATS 06 75 77 81 02 80), and its native commands as the card's
// documentation gives them: status codes 00h OK, AFh additional frame, 1Ch
// illegal command, 7Eh length error, 9Dh permission denied, 9Eh parameter
// error, A0h application not found, AEh authentication error, BEh boundary
// error, DEh duplicate, F0h file not found; in native framing (status code
// first) and wrapped in ISO/IEC 7816-4 (90h, code, 00 00, Lc, data, 00; the
// answer ends with 91h and the status code).
#include "DriverTestSupport.h"

#include "driver/src/air/SmartCardFunctions.h"
#include "driver/src/bench/BenchStore.h"
#include "driver/tool/BenchTool.h"
#include "driver/src/cards/DemoBench.h"
#include "driver/src/cards/desfire/DesfireCard.h"
#include "driver/src/cards/desfire/DesfireFamily.h"
#include "driver/src/cards/desfire/DesfireLayout.h"

#include <functional>

namespace {

using namespace vorlix;
using driver_test::hex;

const char *const kUid = "04527C1A932E80";

// The demo card: application 000001h with three DES keys, plain files 01h
// (32 bytes) and 02h (128 bytes), both free to read and write, and the keyed
// files 03h (enciphered) and 04h (MACed, free to read).
CardRecord demoCard() {
    Bench bench = demoBench();
    return *bench.cardNamed("demo-desfire");
}

class DriverDesfire : public ::testing::Test {
protected:
    void SetUp() override {
        driver_test::aloneInField<DesfireCard>(m_field, m_record);
        std::vector<uint8_t> uid, ats;
        ASSERT_EQ(m_field.activate(Iso14443aPicc::kWupA, uid, ats), Status::Ok);
    }
    // One command in hex; the card's answer in hex, or the reader's status.
    std::string send(const std::string &command) {
        std::vector<uint8_t> answer;
        Status s = m_field.command(hex(command), answer);
        return s == Status::Ok ? toHex(answer) : "status " + std::to_string(code(s));
    }

    CardRecord m_record = demoCard();
    TypeAField m_field;
};

TEST(DriverDesfireFamily, ABlankCardHoldsItsProductionDataAndNoApplication) {
    const CardTypeInfo &info = cardTypeInfo(kDesfire);
    EXPECT_EQ(info.uidSize, 7u);
    EXPECT_EQ(info.memorySize(), 4096u);
    EXPECT_EQ(info.atqa, 0x0344);
    EXPECT_EQ(info.sak, 0x20) << "ISO/IEC 14443-4";
    CardRecord card = blankCard(kDesfire, hex(kUid), "d", Place::Shelf);
    DesfireLayout layout(card.memory);
    EXPECT_TRUE(layout.applications().empty());
    EXPECT_EQ(layout.piccKeySettings(), 0x0F);
    EXPECT_EQ(layout.freeMemory(), (128u - 24u) * 32u);
    std::mt19937 random(7);
    for (int i = 0; i < 20; ++i) {
        std::vector<uint8_t> uid = info.randomUid(info, random);
        ASSERT_EQ(uid.size(), 7u);
        EXPECT_EQ(uid[0], 0x04) << "the manufacturer code leads a double size UID";
    }
}

TEST_F(DriverDesfire, ActivationGivesTheSevenByteUidAndTheAts) {
    std::vector<uint8_t> uid, ats;
    ASSERT_EQ(m_field.activate(Iso14443aPicc::kWupA, uid, ats), Status::Ok);
    EXPECT_EQ(toHex(uid), kUid);
    EXPECT_EQ(toHex(ats), "067577810280") << "FSCI 5: frames of 64 bytes";
}

TEST_F(DriverDesfire, NativeCommandsAnswerAsTheDocumentationSays) {
    struct Case {
        const char *what, *command, *answer;
    };
    const std::string production = std::string("00") + kUid + "BA541E6030" "21" "24";
    const Case cases[] = {
        {"GetVersion: hardware", "60", "AF04010101001805"},
        {"software", "AF", "AF04010101041805"},
        {"UID, batch, week and year", "AF", production.c_str()},
        {"no frame is left", "AF", "1C"},
        {"GetVersion takes no data", "6000", "7E"},
        {"GetVersion again", "60", "AF04010101001805"},
        {"GetApplicationIDs: the one AID, least significant byte first", "6A", "00010000"},
        {"the new command dropped the version frames left", "AF", "1C"},
        {"GetFileIDs at the card level", "6F", "A0"},
        {"select an unknown application", "5A030201", "A0"},
        {"select with a short AID", "5A0100", "7E"},
        {"select the demo application", "5A010000", "00"},
        {"GetFileIDs", "6F", "0001020304"},
        {"GetFileSettings: standard, plain, EEEE, 128 bytes", "F502", "000000EEEE800000"},
        {"GetFileSettings of no file", "F505", "F0"},
        {"GetKeySettings of the application: three DES keys", "45", "000F03"},
        {"WriteData 3 bytes at 29 of file 01 (32 bytes)", "3D011D0000030000AABBCC", "00"},
        {"ReadData 4 bytes from 28", "BD011C0000040000", "0000AABBCC"},
        {"ReadData to the end of the file (length 0)", "BD011F0000000000", "00CC"},
        {"ReadData past the end", "BD011E0000030000", "BE"},
        {"ReadData from beyond the file", "BD01200000010000", "BE"},
        {"WriteData past the end", "3D011F000002000011", "BE"},
        {"ReadData of no file", "BD05000000010000", "F0"},
        {"ReadData of file 32", "BD20000000010000", "9E"},
        {"ReadData too short", "BD0100000001", "7E"},
        {"WriteData with more data than its length", "3D010000000100001122", "7E"},
        {"an unknown command code", "0B00", "1C"},
        {"an empty command", "", "7E"},
        {"ISO/IEC 7816-4 commands are not modelled", "00A4040000", "6D00"},
        {"back to the card level", "5A000000", "00"},
        {"GetKeySettings of the card", "45", "000F01"},
    };
    for (const Case &c : cases) EXPECT_EQ(send(c.command), c.answer) << c.what << " (" << c.command << ")";
}

TEST_F(DriverDesfire, WrappedCommandsCarryTheStatusIn91xx) {
    struct Case {
        const char *what, *command, *answer;
    };
    const std::string production = std::string(kUid) + "BA541E6030" "21" "24" "9100";
    const Case cases[] = {
        {"GetVersion: hardware", "9060000000", "0401010100180591AF"},
        {"software", "90AF000000", "0401010104180591AF"},
        {"UID, batch, week and year", "90AF000000", production.c_str()},
        {"select an unknown application", "905A00000303020100", "91A0"},
        {"select the demo application", "905A00000301000000", "9100"},
        {"GetFileIDs", "906F000000", "010203049100"},
        {"WriteData with more data than its length", "903D00000B010000000300000102030400", "917E"},
        {"WriteData", "903D00000A0100000003000001020300", "9100"},
        {"ReadData, no Le", "90BD00000701000000030000", "0102039100"},
        {"ReadData past the end", "90BD00000701200000010000", "91BE"},
        {"Lc longer than the data", "905A00000501000000", "6700"},
        {"P1 P2 not zero", "905A01000301000000", "6A86"},
    };
    for (const Case &c : cases) EXPECT_EQ(send(c.command), c.answer) << c.what << " (" << c.command << ")";
}

TEST_F(DriverDesfire, LongAnswersAndWritesGoInFrames) {
    ASSERT_EQ(send("5A010000"), "00");
    // 100 bytes written in one command, which the reader chains in blocks of
    // the card's 64-byte frames.
    std::string data;
    for (int i = 0; i < 100; ++i) data += toHex(std::vector<uint8_t>{static_cast<uint8_t>(i)});
    ASSERT_EQ(send("3D02000000640000" + data), "00");
    // The card answers 59 bytes a frame: 59 and 41.
    EXPECT_EQ(send("BD02000000640000"), "AF" + data.substr(0, 118));
    EXPECT_EQ(send("AF"), "00" + data.substr(118));
    // A write whose data comes in two frames.
    ASSERT_EQ(send("3D0100000004000011"), "AF");
    ASSERT_EQ(send("AF223344"), "00");
    EXPECT_EQ(send("BD01000000040000"), "0011223344");
    // The file's data in memory, in the file's first unit.
    DesfireLayout layout(m_record.memory);
    std::optional<desfire::File> file = layout.file(layout.application(1)->entry, 2);
    ASSERT_TRUE(file);
    EXPECT_EQ(toHex(layout.data(*file), 100), data);
}

TEST_F(DriverDesfire, ApplicationsAndFilesAreCreatedAndDeletedWhereTheKeySettingsAllow) {
    struct Case {
        const char *what, *command, *answer;
    };
    const Case cases[] = {
        {"CreateApplication 123456h, key settings 0Fh, one key", "CA5634120F01", "00"},
        {"the same AID again", "CA5634120F01", "DE"},
        {"AID 000000h is the card's", "CA0000000F01", "9E"},
        {"no key", "CA5734120F00", "9E"},
        {"CreateStdDataFile at the card level", "CD0300EEEE200000", "9D"},
        {"", "6A", "00010000563412"},
        {"select it", "5A563412", "00"},
        {"CreateStdDataFile 03h, plain, free, 40 bytes", "CD0300EEEE280000", "00"},
        {"file 03h again", "CD0300EEEE280000", "DE"},
        {"communication settings 04h are none", "CD0404EEEE280000", "9E"},
        {"a file that reads never", "CD0500FFFF100000", "00"},
        {"reading it", "BD05000000010000", "9D"},
        {"a file read with key 0", "CD0600000E100000", "00"},
        {"reading it needs authentication", "BD06000000010000", "AE"},
        {"writing it is free", "3D0600000001000042", "00"},
        {"", "6F", "00030506"},
        {"a new file reads zeros", "BD03000000040000", "0000000000"},
        {"DeleteFile", "DF03", "00"},
        {"", "6F", "000506"},
        {"DeleteApplication of the selected one", "DA563412", "00"},
        {"it is gone", "5A563412", "A0"},
        {"", "6A", "00010000"},
    };
    for (const Case &c : cases) EXPECT_EQ(send(c.command), c.answer) << c.what << " (" << c.command << ")";
    // An application whose key settings forbid it takes no file without the master key.
    EXPECT_EQ(send("5A000000"), "00");
    EXPECT_EQ(send("CA6634120B01"), "00");
    EXPECT_EQ(send("5A663412"), "00");
    EXPECT_EQ(send("CD0100EEEE100000"), "AE");
}

TEST_F(DriverDesfire, TheDirectoriesHaveTheirLimits) {
    EXPECT_EQ(send("5A000000"), "00");
    // 27 more applications fit beside the demo's; the 29th does not.
    for (int i = 2; i <= 28; ++i)
        ASSERT_EQ(send(toHex(std::vector<uint8_t>{0xCA, static_cast<uint8_t>(i), 0x00, 0x00, 0x0F, 0x01})), "00") << i;
    EXPECT_EQ(send("CA1D00000F01"), "CE");
    // GetApplicationIDs: 28 AIDs of 3 bytes, 59 bytes a frame (19 AIDs and 2 bytes).
    std::string first = send("6A");
    ASSERT_EQ(first.substr(0, 2), "AF");
    EXPECT_EQ(first.size(), 2u + 59u * 2u);
    std::string rest = send("AF");
    EXPECT_EQ(rest.substr(0, 2), "00");
    EXPECT_EQ(first.size() + rest.size() - 4, 28u * 3u * 2u);
    // The memory: a file as large as the free memory fits; then no byte more.
    EXPECT_EQ(send("5A010000"), "00");
    uint32_t free = DesfireLayout(m_record.memory).freeMemory();
    std::vector<uint8_t> create{0xCD, 0x07, 0x00, 0xEE, 0xEE, static_cast<uint8_t>(free),
                                static_cast<uint8_t>(free >> 8), 0x00};
    EXPECT_EQ(send(toHex(create)), "00");
    EXPECT_EQ(send("6E"), "00000000");
    EXPECT_EQ(send("CD0800EEEE010000"), "0E") << "out of EEPROM";
}

// Damaged images of the demo card, each with a fault in its directories, as
// a bench file edited by hand or a broken program may hold them.
struct Damage {
    const char *what;
    std::function<void(std::vector<uint8_t> &memory, DesfireLayout &layout)> apply;
    const char *message; // a part of the reason given
};

uint8_t *fileEntry(std::vector<uint8_t> &memory, DesfireLayout &layout, uint8_t number) {
    int entry = layout.file(layout.application(1)->entry, number)->entry;
    return &memory[desfire::kFilesAt + static_cast<size_t>(entry) * desfire::kFileEntrySize];
}

uint8_t *applicationEntry(std::vector<uint8_t> &memory, int entry) {
    return &memory[desfire::kApplicationsAt + static_cast<size_t>(entry) * desfire::kApplicationSize];
}

const Damage kDamages[] = {
    {"file 02 starts in file 01's unit",
     [](auto &m, auto &l) { fileEntry(m, l, 2)[9] = fileEntry(m, l, 1)[9]; },
     "file 01 of application 000001 overlaps file 02 of application 000001"},
    {"file 02 runs past the end of the memory", [](auto &m, auto &l) { fileEntry(m, l, 2)[9] = 126; },
     "file 02 of application 000001 lies outside the data area"},
    {"file 01 lies in the directories", [](auto &m, auto &l) { fileEntry(m, l, 1)[9] = 3; },
     "file 01 of application 000001 lies outside the data area"},
    {"file 02 grows from 128 to 256 bytes, into file 03",
     [](auto &m, auto &l) {
         fileEntry(m, l, 2)[6] = 0x00;
         fileEntry(m, l, 2)[7] = 0x01;
     },
     "file 02 of application 000001 overlaps file 03"},
    {"a file of a free application entry", [](auto &m, auto &l) { fileEntry(m, l, 1)[0] = 9; },
     "belongs to no application"},
    {"a file number above 31", [](auto &m, auto &l) { fileEntry(m, l, 1)[1] = 40; }, "impossible number or type"},
    {"a file of an unknown type", [](auto &m, auto &l) { fileEntry(m, l, 1)[2] = 0x07; }, "impossible number or type"},
    {"unknown communication settings", [](auto &m, auto &l) { fileEntry(m, l, 1)[3] = 0x02; },
     "unknown communication settings 02"},
    {"a file of no size", [](auto &m, auto &l) { std::fill_n(fileEntry(m, l, 1) + 6, 3, 0); }, "has no size"},
    {"two files 01", [](auto &m, auto &l) { fileEntry(m, l, 2)[1] = 1; }, "listed twice"},
    {"the keys lie on file 01",
     [](auto &m, auto &l) { applicationEntry(m, 0)[5] = fileEntry(m, l, 1)[9]; }, "the keys of application 000001"},
    {"an application with no key", [](auto &m, auto &) { applicationEntry(m, 0)[4] = 0x00; },
     "impossible number or type of keys"},
    {"keys of an unknown type", [](auto &m, auto &) { applicationEntry(m, 0)[4] = 0xC3; },
     "impossible number or type of keys"},
    {"an AID listed twice",
     [](auto &m, auto &) { std::copy_n(applicationEntry(m, 0), 8, applicationEntry(m, 1)); }, "listed twice"},
    {"a PICC master key of an unknown type", [](auto &m, auto &) { m[9] = 0x20; }, "unknown type"},
};

TEST(DriverDesfireImage, AnInconsistentDirectoryIsNamedAndFreeMemoryStaysWithinTheCard) {
    CardRecord demo = demoCard();
    EXPECT_EQ(DesfireLayout(demo.memory).inconsistency(), "") << "the demo card";
    CardRecord blank = blankCard(kDesfire, hex(kUid), "d", Place::Shelf);
    EXPECT_EQ(DesfireLayout(blank.memory).inconsistency(), "") << "a blank card";
    const uint32_t dataArea = (128 - 24) * 32;
    for (const Damage &d : kDamages) {
        CardRecord card = demoCard();
        DesfireLayout layout(card.memory);
        d.apply(card.memory, layout);
        std::string why = layout.inconsistency();
        EXPECT_NE(why.find(d.message), std::string::npos) << d.what << ": " << why;
        EXPECT_EQ(cardTypeInfo(kDesfire).checkMemory(card), why) << d.what;
        EXPECT_LE(layout.freeMemory(), dataArea) << d.what;
        std::ostringstream shown;
        cardTypeInfo(kDesfire).showMemory(shown, card);
        EXPECT_NE(shown.str().find("Damaged image: " + why), std::string::npos) << d.what;
    }
}

// Before the card kept keys, an application's entry held zeros where its key
// area is named now: such an image still loads, its keys are the factory's,
// and the first ChangeKey gives the application its key area.
TEST_F(DriverDesfire, AnImageWithoutKeyAreasHasTheFactoryKeys) {
    DesfireLayout layout(m_record.memory);
    m_record.memory[desfire::kApplicationsAt + 5] = 0x00;
    ASSERT_EQ(layout.inconsistency(), "");
    uint32_t free = layout.freeMemory();
    ASSERT_EQ(send("5A010000"), "00");
    std::string challenge = send("0A00");
    ASSERT_EQ(challenge.size(), 18u) << "AFh and E(RndB) under the all-zero DES key";
    EXPECT_EQ(send("6400"), "0000") << "key version 0";
    EXPECT_EQ(layout.freeMemory(), free);
}

TEST(DriverDesfireImage, TheReaderAndTheBenchToolLeaveADamagedCardOutUntilItIsMended) {
    driver_test::TempFolder folder;
    const std::filesystem::path benchPath = folder / "bench.json";
    Bench bench = demoBench();
    for (CardRecord &card : bench.cards) card.place = Place::Shelf;
    CardRecord &card = *bench.cardNamed("demo-desfire");
    DesfireLayout layout(card.memory);
    fileEntry(card.memory, layout, 2)[9] = fileEntry(card.memory, layout, 1)[9];
    ASSERT_EQ(BenchStore(benchPath).replace(bench), "");

    std::ostringstream out, err;
    EXPECT_NE(BenchTool(benchPath, out, err).run({"place", "demo-desfire", "field"}), 0);
    EXPECT_NE(err.str().find("demo-desfire has a damaged image"), std::string::npos) << err.str();
    std::string error;
    EXPECT_EQ(BenchStore(benchPath).load(error)->cardNamed("demo-desfire")->place, Place::Shelf);

    // A bench file that puts it in the field anyway.
    bench.cardNamed("demo-desfire")->place = Place::Field;
    ASSERT_EQ(BenchStore(benchPath).replace(bench), "");
    driver_test::CapturedStderr captured;
    VirtualReader reader = driver_test::readerOn(benchPath);
    ASSERT_EQ(reader.openPort(0, 115200), Status::Ok);
    SmartCardFunctions cards(reader);
    uint8_t answer[64] = {}, length = 0;
    EXPECT_EQ(cards.typeAReset(0, 0x52, answer, &length), Status::NoCard);
    EXPECT_NE(captured.text().find("demo-desfire has a damaged image: file 0"), std::string::npos) << captured.text();

    // Another program mends the image while the card lies there: the card
    // answers from the next command on, without being laid anew.
    ASSERT_EQ(BenchStore(benchPath).update([](Bench &now) {
        now.cardNamed("demo-desfire")->memory = demoBench().cardNamed("demo-desfire")->memory;
        return std::string();
    }),
              "");
    EXPECT_EQ(reader.command([&] { return cards.typeAReset(0, 0x52, answer, &length); }), Status::Ok);
}

} // namespace

namespace {

TEST(DriverDesfireFamily, ShowGivesKeyTypesVersionsAndAccessRightsButNoKeyValue) {
    CardRecord card = blankCard(kDesfire, hex(kUid), "shown", Place::Shelf);
    DesfireLayout layout(card.memory);
    ASSERT_EQ(layout.addApplication(0xA1B2C3, 0x0B, 0x82), desfire::kOk);
    desfire::Application app = *layout.application(0xA1B2C3);
    const std::vector<uint8_t> secret = hex("2B7E151628AED2A6ABF7158809CF4F3C");
    ASSERT_EQ(layout.setKey(app, 1, {desfire::KeyType::Aes, secret, 0x42}), desfire::kOk);
    ASSERT_EQ(layout.addStandardFile(app.entry, 0x07, desfire::kMaced, 0x12E0, 8), desfire::kOk);
    std::ostringstream shown;
    cardTypeInfo(kDesfire).showMemory(shown, card);
    const std::string text = shown.str();
    EXPECT_NE(text.find("PICC key settings 0F, master key DES/2K3DES, version 00"), std::string::npos) << text;
    EXPECT_NE(text.find("Application A1B2C3  key settings 0B, 2 AES keys, versions 00, 42"), std::string::npos)
        << text;
    EXPECT_NE(text.find("File 07  standard data, 8 bytes, MACed; read key 1, write key 2, read and write free, "
                        "change key 0"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find(toHex(secret)), std::string::npos) << "a key's value is never shown";
    EXPECT_EQ(text.find("2B7E"), std::string::npos) << "not even in part";
}

} // namespace
