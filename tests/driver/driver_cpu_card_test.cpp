// The CPU card of the contact slot and the SAM of the SAM slot: their answer
// to reset read back by the rules of ISO/IEC 7816-3, the T=0 transport
// (61xx and GET RESPONSE, 6Cxx), and the reader's slot functions on a bench
// file, where a SAM computes the cryptogram that opens the CPU card and what
// the card wrote reaches the file.
#include "DriverTestSupport.h"

#include "driver/src/air/SlotFunctions.h"
#include "driver/src/bench/BenchStore.h"
#include "driver/tool/BenchTool.h"
#include "driver/src/cards/DemoBench.h"
#include "driver/src/cards/cos/CosImageBuilder.h"
#include "driver/src/cards/cpu/AnswerToReset.h"
#include "driver/src/cards/cpu/CosContactCard.h"
#include "driver/src/cards/cpu/CpuCardFamily.h"

namespace {

using namespace vorlix;
using driver_test::hex;

// An answer to reset taken apart as ISO/IEC 7816-3 lays it out.
struct ParsedAtr {
    bool wellFormed = false;
    std::vector<int> protocols; // from TD1, TD2 ...; empty: T=0 alone
    std::vector<uint8_t> historical;
    bool hasTck = false;
    bool checkOk = false; // T0 .. TCK exclusive-or to zero
};

ParsedAtr parseAtr(const std::vector<uint8_t> &atr) {
    ParsedAtr parsed;
    if (atr.size() < 2 || atr[0] != 0x3B) return parsed;
    size_t at = 1;
    uint8_t y = atr[at] >> 4;
    size_t k = atr[at] & 0x0F;
    ++at;
    for (;;) {
        at += ((y & 1) != 0) + ((y & 2) != 0) + ((y & 4) != 0); // TA, TB, TC
        if (!(y & 8)) break;
        if (at >= atr.size()) return parsed;
        parsed.protocols.push_back(atr[at] & 0x0F);
        y = atr[at] >> 4;
        ++at;
    }
    bool needsTck = std::any_of(parsed.protocols.begin(), parsed.protocols.end(), [](int t) { return t != 0; });
    if (at + k + (needsTck ? 1 : 0) != atr.size()) return parsed;
    parsed.historical.assign(atr.begin() + static_cast<std::ptrdiff_t>(at),
                             atr.begin() + static_cast<std::ptrdiff_t>(at + k));
    parsed.hasTck = needsTck;
    uint8_t check = 0;
    for (size_t i = 1; i < atr.size(); ++i) check ^= atr[i];
    parsed.checkOk = !needsTck || check == 0;
    parsed.wellFormed = true;
    return parsed;
}

TEST(DriverCpuCardAtr, EachAnswerToResetIsWellFormedWithACheckByteExactlyWhenTEqualsOneIsOffered) {
    struct Case {
        uint8_t protocols;
        std::vector<int> announced;
        bool tck;
    };
    const std::vector<uint8_t> historical = hex("80318073F0210054AABBCCDD");
    const Case cases[] = {{cos::kProtocolT0, {}, false},
                          {cos::kProtocolT0 | cos::kProtocolT1, {0, 1}, true},
                          {cos::kProtocolT1, {1}, true},
                          {0x00, {}, false}};
    for (const Case &c : cases) {
        std::vector<uint8_t> atr = answerToReset(c.protocols, 0x11, historical);
        SCOPED_TRACE(toHex(atr));
        ParsedAtr parsed = parseAtr(atr);
        ASSERT_TRUE(parsed.wellFormed);
        EXPECT_EQ(parsed.protocols, c.announced);
        EXPECT_EQ(parsed.hasTck, c.tck);
        EXPECT_TRUE(parsed.checkOk);
        EXPECT_EQ(parsed.historical, historical);
        EXPECT_EQ(atr[2], 0x11) << "TA1";
    }
}

TEST(DriverCpuCardAtr, TheBlankCardsAnswerWithTheirSerialInTheHistoricalBytes) {
    CardRecord cpu = blankCard(kCpuCard, hex("C90E315A"), "cpu", Place::Contact);
    CardRecord sam = blankCard(kSamCard, hex("5A4D0001"), "sam", Place::Sam);
    CosContactCard cpuModel(cpu), samModel(sam);
    // T=0 alone: TS, T0 (TA1 follows, 12 historical bytes), TA1, no TCK.
    EXPECT_EQ(toHex(cpuModel.reset().value()), "3B1C1180318073F0210054C90E315A");
    // T=0 first, then T=1: TD1 80h, TD2 01h, and the check byte.
    std::vector<uint8_t> samAtr = samModel.reset().value();
    ASSERT_EQ(samAtr.size(), 18u);
    EXPECT_EQ(toHex(samAtr).substr(0, 34), "3B9C11800180318073F02100545A4D0001");
    EXPECT_TRUE(parseAtr(samAtr).checkOk);
}

TEST(DriverCpuCardAtr, AMemoryWithoutAFileSystemLeavesTheCardMute) {
    CardRecord card = blankCard(kCpuCard, hex("01020304"), "cpu", Place::Contact);
    std::fill(card.memory.begin(), card.memory.end(), 0xFF);
    CosContactCard model(card);
    EXPECT_EQ(model.reset(), std::nullopt) << "no answer to reset at all";
    EXPECT_EQ(model.command(hex("00A4000C023F00")), std::nullopt);
}

// The blank CPU card over T=0, its challenges 01 02 03 ...
class DriverCpuCardT0 : public ::testing::Test {
protected:
    void run(std::initializer_list<std::pair<const char *, const char *>> script) {
        int n = 0;
        for (auto [command, answer] : script) {
            ++n;
            std::optional<std::vector<uint8_t>> got = m_card.command(hex(command));
            ASSERT_TRUE(got) << command;
            EXPECT_EQ(toHex(*got), answer) << "step " << n << ": " << command;
        }
    }

    CardRecord m_record = blankCard(kCpuCard, hex("C90E315A"), "cpu", Place::Contact);
    CosContactCard m_card{m_record, [](uint8_t *out, size_t length) {
                              for (size_t i = 0; i < length; ++i) out[i] = static_cast<uint8_t>(i + 1);
                          }};
};

TEST_F(DriverCpuCardT0, AnswersNothingBeforeResetAndAfterPowerOff) {
    EXPECT_EQ(m_card.command(hex("00A4000C023F00")), std::nullopt);
    m_card.reset();
    EXPECT_TRUE(m_card.command(hex("00A4000C023F00")));
    m_card.powerOff();
    EXPECT_EQ(m_card.command(hex("00A4000C023F00")), std::nullopt);
}

TEST_F(DriverCpuCardT0, DataAnsweringACommandWithDataWaitsForGetResponse) {
    m_card.reset();
    // The FCI of DF 1001: descriptor 38h, identifier, name F0 56 43 50 55 01, life cycle.
    const char *fci = "6F12820138830210018406F056435055018A0105";
    run({
        {"00C0000008", "6985"},                  // nothing waiting
        {"00A4040006F05643505501", "6114"},
        {"00C0000014", (std::string(fci) + "9000").c_str()},
        {"00C0000014", "6985"},
        {"00A4040006F05643505501", "6114"},
        {"00C0000008", "6F12820138830210" "610C"}, // part of it, the rest still waiting
        {"00C0000010", "6C0C"},                    // more than is left
        {"00C0010008", "6A86"},
        {"00C000000C", "018406F056435055018A0105" "9000"},
        // INTERNAL AUTHENTICATE with key 02 (3DES 00112233445566778899AABBCCDDEEFF).
        {"0088000208" "0123456789ABCDEF", "6108"},
        {"00C0000008", "4CD648347C7C41F19000"},
        {"0088000208" "0123456789ABCDEF", "6108"},
        {"00A4000C020015", "9000"},                // another command: what waited is gone
        {"00C0000008", "6985"},
    });
}

TEST_F(DriverCpuCardT0, AReadAskingForMoreThanThereIsIsToldTheExactLength) {
    m_card.reset();
    run({
        {"00A4080C0410010015", "9000"},            // 64 bytes
        {"00B0000000", "6C40"},                    // P3 00 is 256
        {"00B0003820", "6C08"},
        {"00B0003808", "00000000000000009000"},
        {"0020000103123456", "9000"},              // the blank card's PIN
        {"00D6003C0411223344", "9000"},
        {"00B0003C04", "112233449000"},
        {"0084000004", "010203049000"},            // a challenge has no data to send: no 61xx
        {"00B201BC05", "6C10"},                    // EF 0017 (SFI 23) has records of 16 bytes
    });
}

TEST(DriverCpuCardT1, ACardThatSpeaksTEqualsOneFirstAnswersWithoutGetResponse) {
    CosImageBuilder image(512, 4, cos::kProtocolT1, 0x11, {0x01});
    int mf = image.addMf({'M', 'F'});
    image.addTransparentEf(mf, 0x0001, 4, cos::kAlways, cos::kAlways, 0, {0xCA, 0xFE, 0xBA, 0xBE});
    CardRecord record = blankCard(kCpuCard, hex("01020304"), "t1", Place::Contact);
    record.memory = image.image();
    record.memory.resize(cardTypeInfo(kCpuCard).memorySize(), 0x00);
    CosContactCard card(record);
    EXPECT_EQ(toHex(card.reset().value()), "3B91110101" "80") << "TD1 names T=1 alone; TCK";
    // T=1 carries the APDU whole: with Le the FCP comes at once, without it
    // (case 3) the command expects no data and gets its status word alone.
    EXPECT_EQ(toHex(*card.command(hex("00A4000402000100"))), "620E8201018302000180020004" "8A0105" "9000");
    EXPECT_EQ(toHex(*card.command(hex("00A40004020001"))), "9000");
    EXPECT_EQ(toHex(*card.command(hex("00B0000008"))), "CAFEBABE6282");
}

// The slot functions of the reader (OpenCard, smartcard_rst, smartcard_cos,
// rf_init_sam, rf_sam_rst, rf_sam_cos) on a bench file with the demo CPU
// card in the contact slot and the demo SAM in the SAM slot.
class DriverCpuCardReader : public ::testing::Test {
protected:
    void SetUp() override {
        Bench bench = demoBench();
        bench.cardNamed("demo-cpu")->place = Place::Contact;
        bench.cardNamed("demo-sam")->place = Place::Sam;
        ASSERT_EQ(BenchStore(benchPath()).replace(bench), "");
        ASSERT_EQ(m_reader.openPort(0, 14400), Status::Ok);
    }
    std::filesystem::path benchPath() const { return m_folder / "bench.json"; }
    std::string send(Slot slot, const std::string &apdu) {
        std::vector<uint8_t> bytes = hex(apdu);
        uint8_t data[256] = {}, length = 0;
        Status s = m_slots->command(0, slot, bytes.data(), static_cast<int>(bytes.size()), data, &length);
        return s == Status::Ok ? toHex(data, length) : "status " + std::to_string(code(s));
    }
    std::string reset(Slot slot) {
        uint8_t data[256] = {}, length = 0;
        Status s = m_slots->reset(0, slot, data, &length);
        return s == Status::Ok ? toHex(data, length) : "status " + std::to_string(code(s));
    }
    std::vector<uint8_t> cardOnDisk(const char *name) {
        std::string error;
        std::optional<Bench> disk = BenchStore(benchPath()).load(error);
        EXPECT_TRUE(disk) << error;
        return disk ? disk->cardNamed(name)->memory : std::vector<uint8_t>{};
    }

    driver_test::TempFolder m_folder;
    VirtualReader m_reader = driver_test::readerOn(benchPath());
    driver_test::Entries<SlotFunctions> m_slots{m_reader};
};

TEST_F(DriverCpuCardReader, TheSamInitialisesAtTheTwoRatesOfThePanelAndResets) {
    EXPECT_EQ(m_slots->setSamBaud(0, 0), Status::Ok) << "9600 bit/s";
    EXPECT_EQ(m_slots->setSamBaud(0, 1), Status::Ok) << "38400 bit/s";
    EXPECT_EQ(m_slots->setSamBaud(0, 2), Status::BadArgument);
    EXPECT_EQ(send(Slot::Sam, "00A4000C023F00"), "status " + std::to_string(code(Status::NoCard))) << "not reset";
    EXPECT_EQ(reset(Slot::Sam).substr(0, 8), "3B9C1180");
    EXPECT_EQ(send(Slot::Sam, "00B0000004"), "6986");
    EXPECT_EQ(send(Slot::Sam, "00A4000C020001"), "9000");
    EXPECT_EQ(send(Slot::Sam, "00B0000004"), "5A4D00019000") << "the SAM's serial number";
}

TEST_F(DriverCpuCardReader, ASamPutInTheSlotWhileThePortIsOpenIsFoundByTheInitialisation) {
    ASSERT_EQ(BenchStore(benchPath()).update([](Bench &bench) {
        bench.cardNamed("demo-sam")->place = Place::Shelf;
        return std::string();
    }), "");
    EXPECT_EQ(m_slots->setSamBaud(0, 0), Status::NoCard);
    ASSERT_EQ(BenchStore(benchPath()).update([](Bench &bench) {
        bench.cardNamed("demo-sam")->place = Place::Sam;
        return std::string();
    }), "");
    EXPECT_EQ(m_slots->setSamBaud(0, 0), Status::Ok);
    EXPECT_EQ(reset(Slot::Sam).substr(0, 8), "3B9C1180");
}

TEST_F(DriverCpuCardReader, TheSamsCryptogramOpensTheCardAndTheUpdateReachesTheBenchFile) {
    ASSERT_EQ(m_slots->powerUp(0, Slot::Contact), Status::Ok);
    EXPECT_EQ(reset(Slot::Contact), "3B1C1180318073F0210054C90E315A");
    ASSERT_EQ(m_slots->setSamBaud(0, 1), Status::Ok);
    ASSERT_NE(reset(Slot::Sam).substr(0, 2), "st");
    EXPECT_EQ(send(Slot::Contact, "00A4000C020001"), "9000");
    EXPECT_EQ(send(Slot::Contact, "00D6000004DEADBEEF"), "6982") << "EF 0001 needs key 00";
    std::string challenge = send(Slot::Contact, "0084000008");
    ASSERT_EQ(challenge.size(), 20u);
    ASSERT_EQ(challenge.substr(16), "9000");
    EXPECT_EQ(send(Slot::Sam, "0088000008" + challenge.substr(0, 16)), "6108");
    std::string cryptogram = send(Slot::Sam, "00C0000008");
    ASSERT_EQ(cryptogram.substr(16), "9000");
    EXPECT_EQ(send(Slot::Contact, "0082000008" + cryptogram.substr(0, 16)), "9000");
    EXPECT_EQ(send(Slot::Contact, "00D6000404DEADBEEF"), "9000");

    std::vector<uint8_t> disk = cardOnDisk("demo-cpu");
    std::optional<CosFile> ef = CosLayout(disk).childWithId(0, 0x0001);
    ASSERT_TRUE(ef);
    EXPECT_EQ(toHex(disk.data() + ef->body, 8), "00000000DEADBEEF");
}

TEST_F(DriverCpuCardReader, AWrongPinIsCountedOnTheBenchFile) {
    ASSERT_EQ(m_slots->powerUp(0, Slot::Contact), Status::Ok);
    ASSERT_NE(reset(Slot::Contact).substr(0, 2), "st");
    EXPECT_EQ(send(Slot::Contact, "00A4000C021001"), "9000");
    EXPECT_EQ(send(Slot::Contact, "0020000103654321"), "63C2");
    std::vector<uint8_t> disk = cardOnDisk("demo-cpu");
    std::optional<CosKey> pin = CosLayout(disk).findKey(3, cos::KeyUse::Pin, 0x01);
    ASSERT_TRUE(pin);
    EXPECT_EQ(pin->triesLeft, 2);
    EXPECT_EQ(send(Slot::Contact, "0020000103123456"), "9000");
    EXPECT_EQ(CosLayout(disk = cardOnDisk("demo-cpu")).findKey(3, cos::KeyUse::Pin, 0x01)->triesLeft, 3);
}

// A CPU card or SAM whose image holds no file system it can run on has no
// answer to reset: the slot's power-up and reset fail with NoCard (the card
// stays mute), so does every command after them, and the image is left as
// it was.
TEST(DriverCpuCardReaderDamaged, ACardOrSamWithNoFileSystemDoesNotAnswerResetNorCommands) {
    struct Damage {
        const char *what;
        void (*apply)(std::vector<uint8_t> &memory);
    };
    const Damage damages[] = {
        {"all zeros", [](std::vector<uint8_t> &m) { std::fill(m.begin(), m.end(), 0x00); }},
        {"all FFh", [](std::vector<uint8_t> &m) { std::fill(m.begin(), m.end(), 0xFF); }},
        {"an unknown format byte", [](std::vector<uint8_t> &m) { m[0] = 0x7E; }},
        {"no MF in the first entry", [](std::vector<uint8_t> &m) { std::fill_n(m.begin() + 0x20, 16, 0x00); }},
    };
    for (const Damage &damage : damages) {
        for (Slot slot : {Slot::Contact, Slot::Sam}) {
            const char *name = slot == Slot::Sam ? "demo-sam" : "demo-cpu";
            SCOPED_TRACE(std::string(name) + ", " + damage.what);
            driver_test::TempFolder folder;
            Bench bench = demoBench();
            bench.cardNamed("demo-cpu")->place = Place::Contact;
            bench.cardNamed("demo-sam")->place = Place::Sam;
            damage.apply(bench.cardNamed(name)->memory);
            const std::vector<uint8_t> image = bench.cardNamed(name)->memory;
            ASSERT_EQ(BenchStore(folder / "bench.json").replace(bench), "");
            VirtualReader reader = driver_test::readerOn(folder / "bench.json");
            driver_test::Entries<SlotFunctions> slots{reader};
            ASSERT_EQ(reader.openPort(0, 14400), Status::Ok);

            if (slot == Slot::Sam) {
                EXPECT_EQ(slots->setSamBaud(0, 0), Status::Ok) << "the SAM lies in its slot";
            }
            EXPECT_EQ(slots->powerUp(0, slot), Status::NoCard);
            uint8_t out[256] = {}, length = 0x55;
            EXPECT_EQ(slots->reset(0, slot, out, &length), Status::NoCard);
            EXPECT_EQ(length, 0x55) << "no answer to reset given";
            const std::vector<uint8_t> select = hex("00A4000C023F00");
            EXPECT_EQ(slots->command(0, slot, select.data(), static_cast<int>(select.size()), out, &length),
                      Status::NoCard);
            std::string error;
            std::optional<Bench> disk = BenchStore(folder / "bench.json").load(error);
            ASSERT_TRUE(disk) << error;
            EXPECT_EQ(disk->cardNamed(name)->memory, image) << "nothing written";
        }
    }
}

TEST(DriverCpuCardBench, VorlixBenchCreatesTheCardsInTheirSlotsAndShowsTheirFileSystem) {
    driver_test::TempFolder folder;
    std::ostringstream out, err;
    auto run = [&](std::vector<std::string> args) {
        out.str("");
        err.str("");
        return BenchTool(folder / "bench.json", out, err).run(args);
    };
    EXPECT_NE(run({"create", "cpu-card", "field"}), BenchTool::kDone) << "a contact card lies in no RF field";
    ASSERT_EQ(run({"create", "cpu-card", "contact"}), BenchTool::kDone) << err.str();
    ASSERT_EQ(run({"create", "sam", "sam"}), BenchTool::kDone) << err.str();
    ASSERT_EQ(run({"show", "cpu-card-1"}), BenchTool::kDone) << err.str();
    std::string shown = out.str();
    for (const char *line : {"  Protocols T=0, TA1 11, historical bytes 80318073F0210054",
                             "  MF 3F00  name 315041592E5359532E4444463031 \"1PAY.SYS.DDF01\"\n",
                             "        PIN 01  123456  tries left 3 of 3\n",
                             "      EF 0016  transparent, 32 bytes, SFI 22, read after key 01, update after key 01\n",
                             "        Record 5  00000000000000000000000000000000\n"})
        EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;
    ASSERT_EQ(run({"show", "sam-1"}), BenchTool::kDone) << err.str();
    EXPECT_NE(out.str().find("      internal authentication key 01  3DES 00112233445566778899AABBCCDDEEFF\n"),
              std::string::npos)
        << out.str();
}

} // namespace
