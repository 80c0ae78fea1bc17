#pragma once

#include <unicode/timezone.h>

#include <chrono>
#include <memory>
#include <ostream>

#include "model/CalendarContext.h"
#include "model/Date.h"

namespace lexmoor {

// Failures show the seconds, not the bytes.
inline void PrintTo(const Date& date, std::ostream* out) {
    *out << "Date(" << std::fixed << date.secondsSince1970() << ")";
}

}  // namespace lexmoor

namespace lexmoor::testing {

// An instant given as a UTC wall time.
inline Date utc(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                int second = 0) {
    using namespace std::chrono;
    const sys_days days{std::chrono::year{year} / month / day};
    return Date(static_cast<double>(days.time_since_epoch().count()) * 86'400.0 + hour * 3'600.0 +
                minute * 60.0 + second);
}

// A context in a named zone; tests never depend on the machine's zone.
inline CalendarContext calendarIn(const char* zoneID, int firstWeekday = 1) {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(zoneID));
    return CalendarContext(*zone, firstWeekday);
}

}  // namespace lexmoor::testing
