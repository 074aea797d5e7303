// The reader's clock record: packed BCD both ways, the century rule for the
// two-digit year, and the weekday written from the date.
#include "ui/settings/ReaderClock.h"

#include <gtest/gtest.h>

namespace {

TEST(ReaderClockTest, BcdDigitsBothWays) {
    struct Case {
        int value;
        unsigned char bcd;
    };
    for (Case c : {Case{0, 0x00}, {7, 0x07}, {10, 0x10}, {31, 0x31}, {59, 0x59}, {99, 0x99}}) {
        EXPECT_EQ(ToBcd(c.value), c.bcd) << c.value;
        EXPECT_EQ(FromBcd(c.bcd), c.value) << int(c.bcd);
    }
}

TEST(ReaderClockTest, NibblesAboveNineAreTakenAsTheyAre) {
    EXPECT_EQ(FromBcd(0x1F), 25);
    EXPECT_EQ(FromBcd(0xA0), 100);
    EXPECT_EQ(FromBcd(0xFF), 165);
}

TEST(ReaderClockTest, YearOfTheCenturyPicksTheCentury) {
    struct Case {
        unsigned char yearByte;
        int year;
    };
    for (Case c : {Case{0x00, 2000}, {0x26, 2026}, {0x50, 2050}, {0x51, 1951}, {0x99, 1999}, {0xA0, 2100}})
        EXPECT_EQ(FullYear(FromBcd(c.yearByte)), c.year) << std::hex << int(c.yearByte);
}

TEST(ReaderClockTest, DecodesARecordKeepingTheReadersWeekday) {
    // 2050-12-31 is a Saturday; the reader's weekday byte is shown as it is.
    const ClockReading r = DecodeClockRecord({0x50, 0x12, 0x31, 0x05, 0x23, 0x59, 0x58});
    EXPECT_EQ(r.date, QDate(2050, 12, 31));
    EXPECT_EQ(r.time, QTime(23, 59, 58));
    EXPECT_EQ(r.weekday, 5);
}

TEST(ReaderClockTest, ARecordWithNoRealDateOrTimeDecodesAsInvalid) {
    EXPECT_FALSE(DecodeClockRecord({0x26, 0x13, 0x01, 0x01, 0x00, 0x00, 0x00}).date.isValid());
    EXPECT_FALSE(DecodeClockRecord({0x26, 0x02, 0x30, 0x01, 0x00, 0x00, 0x00}).date.isValid());
    EXPECT_FALSE(DecodeClockRecord({0x26, 0x01, 0x01, 0x01, 0x24, 0x00, 0x00}).time.isValid());
    EXPECT_FALSE(DecodeClockRecord({0x26, 0x01, 0x01, 0x01, 0x00, 0x6A, 0x00}).time.isValid());
}

TEST(ReaderClockTest, EncodesEveryFieldWithTheWeekdayOfTheDate) {
    struct Case {
        QDate date;
        QTime time;
        ClockRecord record;
    };
    const Case cases[] = {
        {QDate(2023, 1, 1), QTime(9, 8, 7), {0x23, 0x01, 0x01, 0x07, 0x09, 0x08, 0x07}},   // Sunday
        {QDate(2024, 2, 26), QTime(0, 0, 0), {0x24, 0x02, 0x26, 0x01, 0x00, 0x00, 0x00}},  // Monday
        {QDate(1999, 12, 31), QTime(23, 59, 59), {0x99, 0x12, 0x31, 0x05, 0x23, 0x59, 0x59}}, // Friday
        {QDate(2100, 3, 4), QTime(12, 30, 45), {0x00, 0x03, 0x04, 0x04, 0x12, 0x30, 0x45}},   // Thursday
    };
    for (const Case &c : cases) EXPECT_EQ(EncodeClockRecord(c.date, c.time), c.record) << c.date.toString().toStdString();
}

TEST(ReaderClockTest, ADateOfTheRecordsCenturiesSurvivesTheRoundTrip) {
    for (QDate d : {QDate(1951, 1, 1), QDate(1999, 12, 31), QDate(2000, 2, 29), QDate(2050, 12, 31)}) {
        const ClockReading r = DecodeClockRecord(EncodeClockRecord(d, QTime(1, 2, 3)));
        EXPECT_EQ(r.date, d);
        EXPECT_EQ(r.weekday, d.dayOfWeek());
    }
}

} // namespace
