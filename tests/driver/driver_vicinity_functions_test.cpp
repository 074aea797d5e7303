// The reader's ISO 15693 functions on a bench of their own: two labels in
// the field are both inventoried, each record the DSFID and the UID least
// significant byte first, which is what the addressed commands take back;
// the second label addressed answers alone; what is written reaches the
// bench file; the SRF55VxxP write reads the page back.
#include "DriverTestSupport.h"

#include "driver/src/air/VicinityFunctions.h"
#include "driver/src/bench/BenchStore.h"
#include "driver/src/cards/DemoBench.h"
#include "driver/src/cards/iso15693/LabelFamily.h"

namespace {

using namespace vorlix;
using driver_test::hex;

constexpr uint8_t kSliFlags = 0x02, kTagItFlags = 0x06;

class DriverVicinityFunctions : public ::testing::Test {
protected:
    void lay(std::vector<CardRecord> cards) {
        Bench bench = demoBench();
        bench.cards = std::move(cards);
        ASSERT_EQ(BenchStore(benchPath()).replace(bench), "");
        ASSERT_EQ(m_reader.openPort(0, 14400), Status::Ok);
        ASSERT_EQ(m_reader.selectProtocol(0, '1'), Status::Ok);
    }
    std::filesystem::path benchPath() const { return m_folder / "bench.json"; }
    std::vector<std::vector<uint8_t>> inventoryUids() {
        uint8_t data[256] = {}, length = 0;
        EXPECT_EQ(m_vicinity->inventory(0, data, &length), Status::Ok);
        std::vector<std::vector<uint8_t>> uids;
        for (size_t at = 0; at + 9 <= length; at += 9) uids.emplace_back(data + at + 1, data + at + 9);
        return uids;
    }
    CardRecord onDisk(const std::string &name) {
        std::string error;
        std::optional<Bench> disk = BenchStore(benchPath()).load(error);
        EXPECT_TRUE(disk) << error;
        return disk ? *disk->cardNamed(name) : CardRecord{};
    }

    driver_test::TempFolder m_folder;
    VirtualReader m_reader = driver_test::readerOn(benchPath());
    driver_test::Entries<VicinityFunctions> m_vicinity{m_reader};
};

TEST_F(DriverVicinityFunctions, TwoLabelsAreInventoriedAndTheSecondIsAddressedAlone) {
    lay({blankCard(kIcodeSli, hex("E00401007A3C2198"), "sli", Place::Field),
         blankCard(kTagIt, hex("E007804B219C06D3"), "tagit", Place::Field)});
    std::vector<std::vector<uint8_t>> uids = inventoryUids();
    ASSERT_EQ(uids.size(), 2u);
    std::vector<std::string> shown{toHex(uids[0]), toHex(uids[1])};
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"98213C7A000104E0", "D3069C214B8007E0"})) << "least significant first";
    const std::vector<uint8_t> &tagIt = toHex(uids[0]) == "D3069C214B8007E0" ? uids[0] : uids[1];

    uint8_t info[256] = {}, length = 0;
    ASSERT_EQ(m_vicinity->writeDsfid(0, kTagItFlags, tagIt.data(), 0x5A), Status::Ok);
    ASSERT_EQ(m_vicinity->writeAfi(0, kTagItFlags, tagIt.data(), 0xC3), Status::Ok);
    ASSERT_EQ(m_vicinity->systemInformation(0, kSliFlags, tagIt.data(), info, &length), Status::Ok);
    ASSERT_GE(length, 12);
    EXPECT_EQ(toHex(info, 9), "0F" + toHex(tagIt)) << "no flags byte: information flags, then the UID";
    EXPECT_EQ(info[9], 0x5A) << "DSFID at byte 9";
    EXPECT_EQ(info[10], 0xC3) << "AFI at byte 10";

    const uint8_t data[4] = {0xDE, 0xAD, 0xBE, 0xEF};
    ASSERT_EQ(m_vicinity->write(0, kTagItFlags, tagIt.data(), 63, data), Status::Ok);
    uint8_t read[256] = {};
    ASSERT_EQ(m_vicinity->read(0, kSliFlags, tagIt.data(), 56, 8, read, &length), Status::Ok);
    ASSERT_EQ(length, 32) << "8 blocks of 4 bytes, nothing else";
    EXPECT_EQ(toHex(read + 28, 4), "DEADBEEF");
    ASSERT_EQ(m_vicinity->lockBlock(0, kTagItFlags, tagIt.data(), 63), Status::Ok);
    EXPECT_EQ(m_vicinity->write(0, kTagItFlags, tagIt.data(), 63, data), Status::Refused) << "locked";
    ASSERT_EQ(m_vicinity->blockSecurity(0, kSliFlags, tagIt.data(), 56, 8, read, &length), Status::Ok);
    EXPECT_EQ(toHex(read, length), "0000000000000001") << "one status byte per block";

    CardRecord tagItOnDisk = onDisk("tagit"), sliOnDisk = onDisk("sli");
    EXPECT_EQ(toHex(tagItOnDisk.memory.data() + 63 * 4, 4), "DEADBEEF") << "the write reached the bench file";
    EXPECT_EQ(sliOnDisk.memory, blankCard(kIcodeSli, sliOnDisk.uid, "x", Place::Field).memory)
        << "the first label heard none of it";
    EXPECT_EQ(inventoryUids().size(), 2u) << "both still answer";
    uint8_t records[256] = {};
    ASSERT_EQ(m_vicinity->inventory(0, records, &length), Status::Ok);
    bool dsfidShown = false;
    for (size_t at = 0; at < length; at += 9) dsfidShown |= records[at] == 0x5A;
    EXPECT_TRUE(dsfidShown) << "the inventory record carries the written DSFID";
}

TEST_F(DriverVicinityFunctions, AddressedCommandsFailForALabelNotInTheField) {
    lay({blankCard(kIcodeSli, hex("E00401007A3C2198"), "sli", Place::Field)});
    std::vector<uint8_t> absent = hex("1122334455667788");
    uint8_t data[256] = {}, length = 0;
    EXPECT_EQ(m_vicinity->read(0, kSliFlags, absent.data(), 0, 1, data, &length), Status::NoCard);
    EXPECT_EQ(m_vicinity->lockAfi(0, kSliFlags, absent.data()), Status::NoCard);
    std::vector<uint8_t> sli = hex("98213C7A000104E0");
    EXPECT_EQ(m_vicinity->read(0, kSliFlags, sli.data(), 0, 0, data, &length), Status::BadArgument) << "no blocks";
    EXPECT_EQ(m_vicinity->read(0, kSliFlags, sli.data(), 27, 2, data, &length), Status::Refused) << "past block 27";
    ASSERT_EQ(m_reader.selectProtocol(0, 'A'), Status::Ok);
    EXPECT_EQ(m_vicinity->read(0, kSliFlags, sli.data(), 0, 1, data, &length), Status::NoCard)
        << "type A does not reach a label";
}

TEST_F(DriverVicinityFunctions, TheSrfWriteReadsThePageBack) {
    struct Case {
        CardType type;
        const char *uid, *airUid;
        uint8_t lastPage;
    };
    const Case cases[] = {{kSrf55v02p, "E005128C44A1307E", "7E30A1448C1205E0", 31},
                          {kSrf55v10p, "E00500935D27C811", "11C8275D930005E0", 127}};
    for (const Case &c : cases) {
        lay({blankCard(c.type, hex(c.uid), "srf", Place::Field)});
        std::vector<uint8_t> uid = hex(c.airUid);
        const uint8_t page[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        uint8_t back[256] = {}, length = 8;
        ASSERT_EQ(m_vicinity->srfWriteReread(0, uid.data(), c.lastPage, page, back, &length), Status::Ok);
        EXPECT_EQ(length, 8);
        EXPECT_EQ(toHex(back, length), "0102030405060708");
        ASSERT_EQ(m_vicinity->srfRead(0, uid.data(), 0, back, &length), Status::Ok);
        EXPECT_EQ(toHex(back, length), c.uid) << "page 0 holds the UID";
        length = 8;
        EXPECT_EQ(m_vicinity->srfWriteReread(0, uid.data(), 1, page, back, &length), Status::Refused)
            << "a factory page";
        length = 8;
        EXPECT_EQ(m_vicinity->srfWriteReread(0, uid.data(), c.lastPage + 1, page, back, &length), Status::Refused)
            << "past the last page";
        length = 4;
        EXPECT_EQ(m_vicinity->srfWriteReread(0, uid.data(), 5, page, back, &length), Status::BadArgument)
            << "a page is 8 bytes";
        EXPECT_EQ(toHex(onDisk("srf").memory.data() + c.lastPage * 8, 8), "0102030405060708");
        ASSERT_EQ(m_reader.closePort(), Status::Ok);
    }
}

} // namespace
