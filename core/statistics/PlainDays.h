#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "model/CalendarContext.h"
#include "model/Date.h"

namespace lexmoor {

// Calendar days as plain numbers (days since 1970-01-01 in the proleptic Gregorian calendar),
// so that long walks over a history need no calendar call per day.
namespace plaindays {

// The number of the day a "YYYY-MM-DD" key names (years 1583 to 9999, a real date, nothing
// else in the text); nullopt for any other text.
std::optional<std::int64_t> fromKey(std::string_view key);
// 1 Sunday to 7 Saturday.
int weekday(std::int64_t day);

// The numbers of the first and last of `calendar.days(from, through)` when that list is
// exactly every day number from the first to the last, one for one (a Gregorian calendar past
// its Julian change, no zone shift of half a day or more in between, at least one day, no
// more than the list's maximum); nullopt when plain numbers cannot stand for the calendar's
// days and the caller must walk them with the calendar.
struct Range {
    std::int64_t first = 0;
    std::int64_t last = 0;
};
std::optional<Range> range(const CalendarContext& calendar, Date from, Date through);

}  // namespace plaindays
}  // namespace lexmoor
