// The reader's clock record: seven packed-BCD bytes (year of the century,
// month, day, weekday with Monday = 1 .. Sunday = 7, hour, minute, second),
// as ReadTime fills it and WriteTime takes it.
#pragma once

#include <QDate>
#include <QTime>

#include <array>

using ClockRecord = std::array<unsigned char, 7>;

// Two decimal digits in one byte, tens in the high nibble (values 0..99).
unsigned char ToBcd(int value);
// High nibble times ten plus low nibble; nibbles above 9 are taken as they
// are, since the reader's bytes are not checked.
int FromBcd(unsigned char bcd);

// The record holds only the year within the century: 51..99 are taken as
// 1951..1999, every other value (0..50, or above 99) as 2000 + value.
int FullYear(int yearOfCentury);

struct ClockReading {
    QDate date;   // invalid when the record names no real date
    QTime time;   // invalid when the record names no real time of day
    int weekday;  // as the reader reports it, not checked against the date
};

ClockReading DecodeClockRecord(const ClockRecord &record);
// The weekday byte is computed from the date, whatever the caller thinks.
ClockRecord EncodeClockRecord(const QDate &date, const QTime &time);
