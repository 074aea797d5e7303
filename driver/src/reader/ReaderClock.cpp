#include "driver/src/reader/ReaderClock.h"

namespace vorlix {

namespace {

uint8_t toBcd(int value) { return static_cast<uint8_t>((value / 10) << 4 | (value % 10)); }

std::optional<int> fromBcd(uint8_t byte) {
    int high = byte >> 4, low = byte & 0x0F;
    if (high > 9 || low > 9) return std::nullopt;
    return high * 10 + low;
}

bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysIn(int month, int year) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : days[month - 1];
}

struct Fields {
    int year, month, day, weekday, hour, minute, second;
};

std::optional<Fields> decode(const ClockRecord &record) {
    int v[7];
    for (int i = 0; i < 7; ++i) {
        std::optional<int> d = fromBcd(record[i]);
        if (!d) return std::nullopt;
        v[i] = *d;
    }
    Fields f{v[0] > 50 ? 1900 + v[0] : 2000 + v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
    if (f.month < 1 || f.month > 12 || f.day < 1 || f.day > daysIn(f.month, f.year)) return std::nullopt;
    if (f.weekday < 1 || f.weekday > 7 || f.hour > 23 || f.minute > 59 || f.second > 59) return std::nullopt;
    return f;
}

} // namespace

ClockRecord clockRecordAt(std::time_t hostNow, int64_t offsetSeconds) {
    std::time_t shown = hostNow + static_cast<std::time_t>(offsetSeconds);
    std::tm t{};
    localtime_r(&shown, &t);
    int weekday = t.tm_wday == 0 ? 7 : t.tm_wday;
    return {toBcd(t.tm_year % 100), toBcd(t.tm_mon + 1), toBcd(t.tm_mday), toBcd(weekday),
            toBcd(t.tm_hour),       toBcd(t.tm_min),     toBcd(t.tm_sec)};
}

std::optional<int64_t> clockOffsetFor(const ClockRecord &record, std::time_t hostNow) {
    std::optional<Fields> f = decode(record);
    if (!f) return std::nullopt;
    std::tm t{};
    t.tm_year = f->year - 1900;
    t.tm_mon = f->month - 1;
    t.tm_mday = f->day;
    t.tm_hour = f->hour;
    t.tm_min = f->minute;
    t.tm_sec = f->second;
    t.tm_isdst = -1; // whatever daylight saving time says for that date
    std::time_t wanted = std::mktime(&t);
    return static_cast<int64_t>(wanted) - static_cast<int64_t>(hostNow);
}

} // namespace vorlix
