// The short-range chips of protocol 's': selection by chip ID (several chips
// part by the slots of their chip IDs); SR176: the UID blocks that never
// change and the lock register whose bits protect pairs of blocks for good
// from the next selection on; SRIX4K: the resettable OTP blocks, the
// count-down counters and the reload mode, the lock register of blocks 7..15
// whose bits are only cleared, and the UID. Through the reader's functions,
// on a bench of its own.
#include "DriverTestSupport.h"

#include "driver/src/cards/shortrange/ShortRangeFunctions.h"
#include "driver/src/bench/BenchStore.h"
#include "driver/src/cards/DemoBench.h"
#include "driver/src/cards/shortrange/ShortRangeFamily.h"

namespace {

using namespace vorlix;
using driver_test::hex;

const char *const kSr176Uid = "D0021B5E3307A46C";  // chip ID 6Ch: slot 12
const char *const kSrix4kUid = "D0020E814F229D3B"; // chip ID 3Bh: slot 11

class DriverShortRange : public ::testing::Test {
protected:
    void layCards(std::vector<CardRecord> cards) {
        m_reader.closePort();
        Bench bench = demoBench();
        bench.cards = std::move(cards);
        ASSERT_EQ(BenchStore(benchPath()).replace(bench), "");
        ASSERT_EQ(m_reader.openPort(0, 14400), Status::Ok);
    }
    void layOne(CardType type, const char *uid) { layCards({blankCard(type, hex(uid), "chip", Place::Field)}); }
    std::filesystem::path benchPath() const { return m_folder / "bench.json"; }
    // The panels' request: carrier off and on, protocol 's', select.
    Status request(uint8_t *chipId = nullptr) {
        uint8_t id = 0;
        if (Status s = m_reader.setAntenna(0, 0); s != Status::Ok) return s;
        if (Status s = m_reader.selectProtocol(0, 's'); s != Status::Ok) return s;
        if (Status s = m_reader.setAntenna(0, 1); s != Status::Ok) return s;
        Status s = m_st->select(0, &id);
        if (chipId) *chipId = id;
        return s;
    }
    Status read(uint8_t block, std::string *data = nullptr) {
        uint8_t out[256] = {}, length = 0;
        Status s = m_srix ? m_st->srix4kRead(0, block, out, &length) : m_st->sr176Read(0, block, out, &length);
        if (data) *data = toHex(out, length);
        return s;
    }
    Status write(uint8_t block, const char *data) {
        return m_srix ? m_st->srix4kWrite(0, block, hex(data).data()) : m_st->sr176Write(0, block, hex(data).data());
    }
    std::string blockOnDisk(int block, const char *card = "chip") {
        std::string error;
        std::optional<Bench> disk = BenchStore(benchPath()).load(error);
        EXPECT_TRUE(disk) << error;
        size_t size = m_srix ? 4 : 2;
        return disk ? toHex(disk->cardNamed(card)->memory).substr(block * 2 * size, 2 * size) : "";
    }
    // A write the chip keeps out: Refused, and the block on the bench as before.
    void expectKeptOut(uint8_t block, const char *data) {
        std::string before = blockOnDisk(block);
        EXPECT_EQ(write(block, data), Status::Refused) << int(block);
        EXPECT_EQ(blockOnDisk(block), before) << int(block);
    }

    driver_test::TempFolder m_folder;
    VirtualReader m_reader = driver_test::readerOn(benchPath());
    driver_test::Entries<ShortRangeFunctions> m_st{m_reader};
    bool m_srix = false;
};

TEST_F(DriverShortRange, Sr176SelectAnswersTheChipIdAndBlocksZeroToThreeHoldTheUid) {
    layOne(kSr176, kSr176Uid);
    uint8_t id = 0;
    ASSERT_EQ(request(&id), Status::Ok);
    EXPECT_EQ(id, 0x6C);
    std::string uid;
    for (uint8_t block = 0; block < 4; ++block) {
        std::string data;
        ASSERT_EQ(read(block, &data), Status::Ok);
        ASSERT_EQ(data.size(), 4u) << "2 bytes";
        uid += data;
    }
    EXPECT_EQ(uid, "6CA407335E1B02D0") << "the UID, least significant byte first";
    std::string lock;
    ASSERT_EQ(read(15, &lock), Status::Ok);
    EXPECT_EQ(lock, "6C00") << "the chip ID and an empty lock register";
    EXPECT_EQ(read(16), Status::Refused);
    struct Case {
        uint8_t block;
        Status status;
    };
    for (Case c : {Case{0, Status::Refused}, Case{3, Status::Refused}, Case{4, Status::Ok}, Case{14, Status::Ok}})
        EXPECT_EQ(write(c.block, "ABCD"), c.status) << int(c.block);
    EXPECT_EQ(blockOnDisk(14), "ABCD");
    EXPECT_EQ(blockOnDisk(0), "6CA4") << "the UID kept";
}

TEST_F(DriverShortRange, Sr176LockBitsProtectPairsOfBlocksForGood) {
    layOne(kSr176, kSr176Uid);
    struct Case {
        uint8_t lock;
        uint8_t registerAfter;
        std::vector<uint8_t> protectedBlocks, freeBlocks;
    };
    // Bit k protects blocks 2k and 2k + 1; bits are only ever set.
    const Case cases[] = {
        {0x04, 0x04, {4, 5}, {6, 7}},
        {0x08, 0x0C, {4, 5, 6, 7}, {8, 13}},
        {0x00, 0x0C, {4, 5, 6, 7}, {8, 13}},
        {0x80, 0x8C, {4, 7, 14}, {8, 13}},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(request(), Status::Ok);
        ASSERT_EQ(m_st->sr176Protect(0, c.lock), Status::Ok) << int(c.lock);
        std::string block15;
        ASSERT_EQ(read(15, &block15), Status::Ok);
        EXPECT_EQ(hex(block15)[1], c.registerAfter) << int(c.lock);
        for (uint8_t block : c.protectedBlocks) expectKeptOut(block, "1234");
        for (uint8_t block : c.freeBlocks) EXPECT_EQ(write(block, "5678"), Status::Ok) << int(block);
    }
    ASSERT_EQ(request(), Status::Ok);
    EXPECT_EQ(m_st->sr176Protect(0, 0x01), Status::Refused) << "block 15 itself protected by bit 7";
}

TEST_F(DriverShortRange, Sr176TakesNewLockBitsAtItsNextSelection) {
    layOne(kSr176, kSr176Uid);
    ASSERT_EQ(request(), Status::Ok);
    // PROTECT_BLOCK is a write of block 15: the chip ID byte, then the bits.
    ASSERT_EQ(write(15, "6C04"), Status::Ok);
    EXPECT_EQ(write(4, "1111"), Status::Ok) << "not selected since";
    ASSERT_EQ(request(), Status::Ok);
    expectKeptOut(4, "2222");
}

TEST_F(DriverShortRange, Srix4kOtpBlocksCountersAndReloadMode) {
    m_srix = true;
    layOne(kSrix4k, kSrix4kUid);
    ASSERT_EQ(request(), Status::Ok);
    struct Case {
        uint8_t block;
        const char *data;
        Status status;
        const char *after; // the block on the bench file, least significant byte first
    };
    const Case cases[] = {
        {0, "F0F0F0F0", Status::Ok, "F0F0F0F0"},       // OTP: bits cleared
        {0, "0F0F0F0F", Status::Ok, "00000000"},       // none set again: only the clearing takes
        {0, "FFFFFFFF", Status::Refused, "00000000"},  // nothing to clear: the chip kept the block
        {5, "FDFFFFFF", Status::Ok, "FDFFFFFF"},       // counter 5 from FFFFFFFEh down to FFFFFFFDh
        {5, "FEFFFFFF", Status::Refused, "FDFFFFFF"},  // no counting up
        {6, "FEFFFFFF", Status::Ok, "FEFFFFFF"},       // counter 6 down, reload bits unchanged
        {1, "00FF00FF", Status::Ok, "00FF00FF"},
        {1, "FF00FF00", Status::Ok, "00000000"},       // not in reload mode yet: ANDed
        {6, "FEFFDFFF", Status::Ok, "FEFFDFFF"},       // bit 21 changes: reload mode
        {1, "12345678", Status::Ok, "12345678"},       // written as given
        {16, "CAFEF00D", Status::Ok, "CAFEF00D"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(write(c.block, c.data), c.status) << int(c.block) << " " << c.data;
        EXPECT_EQ(blockOnDisk(c.block), c.after) << int(c.block) << " " << c.data;
    }
    ASSERT_EQ(request(), Status::Ok);
    EXPECT_EQ(write(1, "FFFFFFFF"), Status::Refused) << "a new selection ends the reload mode";
}

TEST_F(DriverShortRange, Srix4kLockRegisterBitsAreOnlyClearedAndLockTheirBlocks) {
    m_srix = true;
    layOne(kSrix4k, kSrix4kUid);
    struct Case {
        uint8_t lockRegister;
        uint8_t after;
        std::vector<uint8_t> locked, free;
    };
    // Bit 0 (b24 of block 255) locks blocks 7 and 8, bit n blocks 8 + n, while 0.
    const Case cases[] = {
        {0xFE, 0xFE, {7, 8}, {9, 15, 16}},
        {0xFF, 0xFE, {7, 8}, {9, 15}},
        {0x7F, 0x7E, {7, 8, 15}, {9, 14, 127}},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(request(), Status::Ok);
        ASSERT_EQ(m_st->srix4kWriteLockRegister(0, c.lockRegister), Status::Ok);
        std::string system;
        ASSERT_EQ(read(255, &system), Status::Ok);
        EXPECT_EQ(hex(system)[3], c.after) << int(c.lockRegister);
        EXPECT_EQ(hex(system)[0], 0x3B) << "the chip ID stays";
        for (uint8_t block : c.locked) expectKeptOut(block, "01020304");
        for (uint8_t block : c.free) EXPECT_EQ(write(block, "05060708"), Status::Ok) << int(block);
    }
    EXPECT_EQ(read(128), Status::Refused) << "no block 128";
}

// WRITE_BLOCK has no answer on either chip. A write that changed the card
// succeeds, and the block read back shows what the chip made of the data: the
// SR176 lock register in the high byte of block 15 only sets bits, beside the
// fixed chip ID; the SRIX4K lock register in the top byte of block 255 and
// its OTP blocks 0..4 only clear them. A write that changed nothing and is
// not what the block holds is refused.
TEST_F(DriverShortRange, LockRegisterAndOtpWritesSucceedWhenTheCardChangedAndReadBackWhatItHolds) {
    struct Case {
        bool srix;
        uint8_t block;
        const char *data;
        Status status;
        const char *readBack; // bytes as the chip sends them
    };
    const Case cases[] = {
        {false, 15, "0004", Status::Ok, "6C04"},      // bit 2 set for good; the chip ID stays 6Ch
        {false, 15, "FF08", Status::Ok, "6C0C"},      // bits only add up
        {false, 15, "0004", Status::Refused, "6C0C"}, // nothing new to set, nothing changed
        {false, 15, "6C0C", Status::Ok, "6C0C"},      // already what is asked
        {true, 255, "000000FE", Status::Ok, "3BFFFFFE"},     // lock bit 0 cleared for good
        {true, 255, "FFFFFFFF", Status::Refused, "3BFFFFFE"}, // a cleared bit does not come back
        {true, 255, "3BFFFF7F", Status::Ok, "3BFFFF7E"},     // bit 7 cleared too
        {true, 0, "F0F0F0F0", Status::Ok, "F0F0F0F0"},       // OTP: bits cleared
        {true, 0, "3C3C0F0F", Status::Ok, "30300000"},       // ANDed with what it held
        {true, 0, "FFFFFFFF", Status::Refused, "30300000"},  // OTP bits do not come back
    };
    bool laid[2] = {false, false};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.srix ? "SRIX4K " : "SR176 ") + std::to_string(c.block) + " " + c.data);
        m_srix = c.srix;
        if (!laid[c.srix]) {
            layOne(c.srix ? kSrix4k : kSr176, c.srix ? kSrix4kUid : kSr176Uid);
            ASSERT_EQ(request(), Status::Ok);
            laid[c.srix] = true;
        }
        EXPECT_EQ(write(c.block, c.data), c.status);
        std::string back;
        ASSERT_EQ(read(c.block, &back), Status::Ok);
        EXPECT_EQ(back, c.readBack);
    }
}

TEST_F(DriverShortRange, Srix4kGivesItsUidLeastSignificantByteFirst) {
    layOne(kSrix4k, kSrix4kUid);
    ASSERT_EQ(request(), Status::Ok);
    uint8_t uid[256] = {}, length = 0;
    ASSERT_EQ(m_st->srix4kUid(0, uid, &length), Status::Ok);
    EXPECT_EQ(toHex(uid, length), "3B9D224F810E02D0");
    EXPECT_EQ(m_st->sr176Read(0, 4, uid, &length), Status::Refused) << "an SRIX4K is no SR176";
}

TEST_F(DriverShortRange, OfSeveralChipsTheSlotsFindOneAndOnlyItIsSelected) {
    layCards({blankCard(kSr176, hex(kSr176Uid), "sr", Place::Field),
              blankCard(kSrix4k, hex(kSrix4kUid), "srix", Place::Field)});
    uint8_t id = 0;
    ASSERT_EQ(request(&id), Status::Ok);
    EXPECT_EQ(id, 0x3B) << "slot 11 comes before slot 12";
    m_srix = true;
    ASSERT_EQ(write(20, "0A0B0C0D"), Status::Ok);
    EXPECT_EQ(blockOnDisk(20, "srix"), "0A0B0C0D");
    uint8_t data[256] = {}, length = 0;
    EXPECT_EQ(m_st->sr176Read(0, 4, data, &length), Status::Refused) << "the SR176 is not selected";
}

TEST_F(DriverShortRange, ChipsOfTheSameSlotCollide) {
    layCards({blankCard(kSr176, hex("D002000000000016"), "a", Place::Field),
              blankCard(kSr176, hex("D002000000000026"), "b", Place::Field)});
    EXPECT_EQ(request(), Status::Collision);
}

} // namespace
