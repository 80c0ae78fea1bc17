#pragma once

#include <unicode/basictz.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "model/CalendarContext.h"
#include "model/Date.h"

namespace lexmoor {

// The wall-clock hour and weekday of instants in a calendar's zone, and the end of the hour
// that holds them, with the very values the calendar gives, but without a calendar call per
// instant: while the zone keeps one offset, the calendar's own field arithmetic is repeated on
// that offset, read once for the whole stretch. Within a day of a change of offset, for dates
// outside about 1800 to 2300 and for any calendar but the plain Gregorian one, every answer
// comes from the calendar itself.
//
// It remembers the stretches it has read, so it is built for one computation and never
// shared between threads.
class WallClock {
  public:
    // The calendar must outlive the clock.
    explicit WallClock(const CalendarContext& calendar);
    WallClock(const WallClock&) = delete;
    WallClock& operator=(const WallClock&) = delete;
    ~WallClock();

    // calendar.hour(date).
    int hour(Date date) const;
    // calendar.weekday(date).
    int weekday(Date date) const;

    // calendar.hour(date), and the end of calendar.dateInterval(CalendarUnit::hour, date)
    // (absent when the calendar gives no interval).
    struct Hour {
        int hour = 0;
        std::optional<Date> end;
    };
    Hour hourAt(Date date) const;

  private:
    // The local day number (days since 1970-01-01) and milliseconds into that day, as the
    // calendar computes them.
    struct Fields {
        std::int32_t days = 0;
        std::int32_t millisInDay = 0;
    };
    // A stretch [from, to) of UTC milliseconds: the zone's offset throughout, or none where
    // the calendar must answer.
    struct Span {
        double from = 0;
        double to = 0;
        std::optional<std::int32_t> offset;
    };

    std::optional<Fields> fields(double millis) const;
    std::optional<std::int32_t> offsetAt(double millis) const;
    void addSpans(double millis) const;

    const CalendarContext& calendar_;
    std::unique_ptr<icu::BasicTimeZone> zone_;  // null: the calendar answers everything
    mutable std::vector<Span> spans_;           // sorted, not overlapping
    mutable std::size_t lastSpan_ = 0;
};

}  // namespace lexmoor
