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

// A change where the clocks went back an hour at one minute past midnight (St. John's,
// Goose Bay and Moncton, until 2011): the date reads the later day for a minute, then the
// earlier day again for an hour, then the later day from its second midnight.
struct DateRunsBack {
    const char* zone;
    Date change;  // 00:01 becomes 23:01
    const char* earlierKey;
    const char* laterKey;

    Date laterMidnight() const { return change - 60.0; }
    Date laterMidnightAgain() const { return change + 3'540.0; }
    // No other change lies within a day of this one.
    Date earlierStart() const { return laterMidnight() - 86'400.0; }
    Date laterEnd() const { return laterMidnightAgain() + 86'400.0; }
    bool readsEarlierDay(Date instant) const {
        return instant < laterMidnight() || (change <= instant && instant < laterMidnightAgain());
    }
};

inline const DateRunsBack kDatesRunningBack[] = {
    {"America/St_Johns", utc(2010, 11, 7, 2, 31), "2010-11-06", "2010-11-07"},
    {"America/Goose_Bay", utc(2010, 11, 7, 3, 1), "2010-11-06", "2010-11-07"},
    {"America/Moncton", utc(2006, 10, 29, 3, 1), "2006-10-28", "2006-10-29"},
};

}  // namespace lexmoor::testing
