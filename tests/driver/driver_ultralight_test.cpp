// Mifare UltraLight: the UID pages, READ with wrap-around, WRITE of pages 2
// to 15, lock bits and block-locking bits that take effect at the next
// selection, and the one-time programmable page.
#include "DriverTestSupport.h"

namespace {

using namespace vorlix;
using driver_test::hex;

// A blank UltraLight alone in the field, selected.
class UltraLight {
public:
    UltraLight() {
        m_record = blankCard(kUltraLight, hex("04A35B12C46F80"), "card", Place::Field);
        m_card = &driver_test::aloneInField<UltraLightCard>(m_field, m_record);
        reselect();
    }
    void reselect() { EXPECT_EQ(driver_test::findCard(m_field), Status::Ok); }
    std::string page(int index) const { return toHex(&m_record.memory[index * 4], 4); }
    Status write(int index, const std::string &data) { return m_card->writePage(index, hex(data).data()); }
    UltraLightCard &card() { return *m_card; }
    TypeAField &field() { return m_field; }

private:
    CardRecord m_record;
    TypeAField m_field;
    UltraLightCard *m_card = nullptr;
};

TEST(DriverUltraLight, TheFirstPagesHoldTheUidAndItsCheckBytes) {
    UltraLight ul;
    // BCC0 = 88 ^ 04 ^ A3 ^ 5B, BCC1 = 12 ^ C4 ^ 6F ^ 80.
    EXPECT_EQ(ul.page(0), "04A35B74");
    EXPECT_EQ(ul.page(1), "12C46F80");
    EXPECT_EQ(ul.page(2), "39480000");
    EXPECT_EQ(ul.page(3), "00000000");
}

TEST(DriverUltraLight, ReadReturnsFourPagesAndWrapsAfterPage15) {
    UltraLight ul;
    ASSERT_EQ(ul.write(15, "F0F1F2F3"), Status::Ok);
    uint8_t data[16];
    ASSERT_EQ(ul.card().readBlock(14, data), Status::Ok);
    EXPECT_EQ(toHex(data, 16), "00000000F0F1F2F304A35B7412C46F80");
    EXPECT_EQ(ul.card().readBlock(16, data), Status::Refused);
}

TEST(DriverUltraLight, TheUidPagesCannotBeWritten) {
    UltraLight ul;
    EXPECT_EQ(ul.write(0, "11111111"), Status::Refused);
    ul.reselect();
    EXPECT_EQ(ul.write(1, "11111111"), Status::Refused);
    EXPECT_EQ(ul.page(0), "04A35B74");
    EXPECT_EQ(ul.page(1), "12C46F80");
}

TEST(DriverUltraLight, PageTwoOnlyOrsTheLockBytes) {
    UltraLight ul;
    ASSERT_EQ(ul.write(2, "FFFF1001"), Status::Ok);
    EXPECT_EQ(ul.page(2), "39481001") << "BCC1 and the internal byte stay";
    ASSERT_EQ(ul.write(2, "00002002"), Status::Ok);
    EXPECT_EQ(ul.page(2), "39483003") << "lock bits are only ever set";
}

TEST(DriverUltraLight, OtpBitsAreOnlyEverSet) {
    UltraLight ul;
    ASSERT_EQ(ul.write(3, "0F000001"), Status::Ok);
    ASSERT_EQ(ul.write(3, "F0000000"), Status::Ok);
    EXPECT_EQ(ul.page(3), "FF000001");
}

TEST(DriverUltraLight, ALockBitMakesItsPageReadOnlyFromTheNextSelection) {
    struct Case {
        int page;
        const char *lockBytes; // bytes 2 and 3 of page 2
        int neighbour;
    };
    const Case cases[] = {{3, "0800", 4}, {4, "1000", 5}, {7, "8000", 6}, {8, "0001", 9}, {15, "0080", 14}};
    for (const Case &c : cases) {
        UltraLight ul;
        ASSERT_EQ(ul.write(2, std::string("0000") + c.lockBytes), Status::Ok);
        EXPECT_EQ(ul.write(c.page, "01010101"), Status::Ok) << "page " << c.page << ": not before a new selection";
        ul.reselect();
        EXPECT_EQ(ul.write(c.page, "02020202"), Status::Refused) << "page " << c.page;
        ul.reselect();
        EXPECT_EQ(ul.write(c.neighbour, "03030303"), Status::Ok) << "page " << c.neighbour;
        EXPECT_EQ(ul.page(c.page), "01010101");
    }
}

TEST(DriverUltraLight, BlockLockingBitsFreezeTheLockBitsOfTheirArea) {
    UltraLight a;
    // BL9-4 with L4: from the next selection L5..L9 cannot be set, L10..L15 can.
    ASSERT_EQ(a.write(2, "00001200"), Status::Ok);
    a.reselect();
    ASSERT_EQ(a.write(2, "0000E0FF"), Status::Ok);
    EXPECT_EQ(a.page(2), "394812FC");

    UltraLight b;
    // BL-OTP and BL15-10: L-OTP and L10..L15 are frozen, L4..L9 are not.
    ASSERT_EQ(b.write(2, "00000500"), Status::Ok);
    b.reselect();
    ASSERT_EQ(b.write(2, "000018FF"), Status::Ok);
    EXPECT_EQ(b.page(2), "39481503");
}

TEST(DriverUltraLight, AnswersReadAndWriteFramesWithTheirCrc) {
    UltraLight ul;
    Reception written = ul.field().exchange(Frame::withCrc(hex("A20511223344")));
    ASSERT_TRUE(written.frame);
    EXPECT_EQ(*written.frame, Frame::nibble(0xA)) << "ACK";
    Reception read = ul.field().exchange(Frame::withCrc(hex("3004")));
    ASSERT_TRUE(read.frame);
    EXPECT_TRUE(read.frame->hasValidCrc());
    EXPECT_EQ(toHex(read.frame->bytes.data(), 16), "000000001122334400000000" "00000000");
    Reception nak = ul.field().exchange(Frame::withCrc(hex("A20100000000")));
    ASSERT_TRUE(nak.frame);
    EXPECT_EQ(*nak.frame, Frame::nibble(0x0)) << "NAK: page 1 is read-only";
    EXPECT_FALSE(ul.field().exchange(Frame::withCrc(hex("3004"))).frame) << "after a NAK the card is idle";
}

TEST(DriverUltraLight, AFrameWithABadCrcIsAnsweredWithNak) {
    UltraLight ul;
    std::vector<uint8_t> frame = hex("3004");
    appendCrcA(frame);
    frame.back() ^= 0xFF;
    Reception r = ul.field().exchange(Frame::standard(frame));
    ASSERT_TRUE(r.frame);
    EXPECT_EQ(*r.frame, Frame::nibble(0x1));
}

} // namespace
