#pragma once

#include <unicode/basictz.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "model/CalendarContext.h"
#include "model/Date.h"
#include "statistics/PlainDays.h"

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
    int hour(Date date) const {
        if (const auto local = fields(date.secondsSince1970() * kMillisPerSecond)) {
            return local->millisInDay / 1000 / 60 / 60;
        }
        return calendar_.hour(date);
    }
    // calendar.weekday(date).
    int weekday(Date date) const {
        if (const auto local = fields(date.secondsSince1970() * kMillisPerSecond)) {
            return plaindays::weekday(local->days);
        }
        return calendar_.weekday(date);
    }

    // calendar.hour(date), and the end of calendar.dateInterval(CalendarUnit::hour, date)
    // (absent when the calendar gives no interval).
    struct Hour {
        int hour = 0;
        std::optional<Date> end;
    };
    Hour hourAt(Date date) const {
        const double millis = date.secondsSince1970() * kMillisPerSecond;
        const auto local = fields(millis);
        if (!local) {
            return calendarHour(date);
        }
        return hourOf(millis, *local);
    }

  private:
    static constexpr double kMillisPerSecond = 1000.0;
    static constexpr double kMillisPerDay = 86'400'000.0;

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

    std::optional<Fields> fields(double millis) const {
        // Most instants fall in the stretch the one before fell in.
        if (current_.from <= millis && millis < current_.to) {
            return fieldsAt(millis, *current_.offset);
        }
        const auto offset = offsetAt(millis);
        if (!offset) {
            return std::nullopt;
        }
        return fieldsAt(millis, *offset);
    }
    // The calendar's own steps: the offset added to the instant, the day by a floored
    // division, the rest of the day truncated to whole milliseconds.
    static Fields fieldsAt(double millis, std::int32_t offset) {
        const double local = millis + static_cast<double>(offset);
        const auto days = static_cast<std::int32_t>(std::floor(local / kMillisPerDay));
        return Fields{.days = days,
                      .millisInDay = static_cast<std::int32_t>(local - days * kMillisPerDay)};
    }
    // The hour's number and end from the fields of the instant `millis`.
    static Hour hourOf(double millis, Fields local) {
        std::int32_t rest = local.millisInDay;
        const std::int32_t millisecond = rest % 1000;
        rest /= 1000;
        const std::int32_t second = rest % 60;
        rest /= 60;
        const std::int32_t minute = rest % 60;
        rest /= 60;
        // The hour's start as the calendar finds it: the instant less the minutes, seconds
        // and milliseconds past the hour.
        const Date start(
            (std::floor(millis) - (minute * 60'000.0 + second * 1'000.0 + millisecond)) /
            kMillisPerSecond);
        const Date end = start.addingSeconds(3'600.0);
        return Hour{.hour = rest, .end = end > start ? std::optional<Date>(end) : std::nullopt};
    }
    Hour calendarHour(Date date) const;
    // The offset where the arithmetic holds, read from the stretches; makes the stretch
    // found the current one.
    std::optional<std::int32_t> offsetAt(double millis) const;
    void addSpans(double millis) const;

    const CalendarContext& calendar_;
    std::unique_ptr<icu::BasicTimeZone> zone_;  // null: the calendar answers everything
    mutable std::vector<Span> spans_;           // sorted, not overlapping
    mutable Span current_{.from = 0, .to = 0, .offset = std::nullopt};  // a stretch with offset
};

}  // namespace lexmoor
