#include "ui/settings/ReaderClock.h"

unsigned char ToBcd(int value) { return static_cast<unsigned char>((value / 10) * 16 + value % 10); }

int FromBcd(unsigned char bcd) { return (bcd >> 4) * 10 + (bcd & 0x0F); }

int FullYear(int yearOfCentury) {
    return (yearOfCentury >= 51 && yearOfCentury <= 99) ? 1900 + yearOfCentury : 2000 + yearOfCentury;
}

ClockReading DecodeClockRecord(const ClockRecord &record) {
    const int year = FullYear(FromBcd(record[0]));
    ClockReading reading;
    reading.date = QDate(year, FromBcd(record[1]), FromBcd(record[2]));
    reading.time = QTime(FromBcd(record[4]), FromBcd(record[5]), FromBcd(record[6]));
    reading.weekday = FromBcd(record[3]);
    return reading;
}

ClockRecord EncodeClockRecord(const QDate &date, const QTime &time) {
    return {ToBcd(date.year() % 100), ToBcd(date.month()), ToBcd(date.day()), ToBcd(date.dayOfWeek()),
            ToBcd(time.hour()),       ToBcd(time.minute()), ToBcd(time.second())};
}
