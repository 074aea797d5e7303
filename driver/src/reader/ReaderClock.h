// The reader's real-time clock: the host's local time plus an offset the
// bench keeps. It is read and set as a 7-byte record, each byte packed BCD:
// year of the century, month, day, day of the week (1 Monday .. 7 Sunday),
// hour, minute, second. Years 51..99 are 1951..1999, 00..50 2000..2050.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <optional>

namespace vorlix {

using ClockRecord = std::array<uint8_t, 7>;

ClockRecord clockRecordAt(std::time_t hostNow, int64_t offsetSeconds);
// The offset that makes the clock show the record now; nothing when a byte is
// not BCD or the date or time does not exist. The weekday must be 1..7; the
// clock works it out from the date itself.
std::optional<int64_t> clockOffsetFor(const ClockRecord &record, std::time_t hostNow);

} // namespace vorlix
