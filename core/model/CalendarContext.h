#pragma once

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Date.h"
#include "model/DateInterval.h"
#include "model/WeekStart.h"

namespace lexmoor {

// The calendar units the raw operations work in.
enum class CalendarUnit { year, month, weekOfYear, day, hour };

// A date's fields in the calendar: month 1 to 12, hour 0 to 23, weekday 1 (Sunday) to
// 7 (Saturday) whatever the first weekday; `year` is the era's year.
struct DateComponents {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;
    std::int32_t weekday = 0;
    std::int32_t weekOfYear = 0;
    std::int32_t yearForWeekOfYear = 0;

    friend bool operator==(const DateComponents&, const DateComponents&) = default;
};

// One Gregorian calendar (time zone, locale, first weekday, one minimum day in the first
// week) and the day boundaries, day lists and text keys the writing history is grouped by.
//
// A value: every copy owns its own ICU calendar. ICU calendars change their internal fields
// even when only read, so each context guards its calendar with a lock; concurrent use of one
// context is safe but serialised, and a thread that works with dates a lot takes a copy.
class CalendarContext {
  public:
    // The most dates `days(from, through)` gives.
    static constexpr std::size_t kMaximumDayCount = 200'000;
    // Every context the engine builds uses this locale: keys and numbers never follow the
    // user's locale.
    static constexpr const char* kLocaleID = "en_US_POSIX";

    // A Gregorian calendar with, in this order: the zone, the first weekday (1 Sunday to
    // 7 Saturday; throws LexmoorError::invalidData for any other number), the locale and one
    // minimum day in the first week (week 1 holds 1 January).
    CalendarContext(const icu::TimeZone& timeZone, int firstWeekday,
                    const icu::Locale& locale = icu::Locale(kLocaleID));
    // Wraps a copy of the given calendar. Every calendar a context holds is lenient
    // (out-of-range fields carry), resolves a skipped wall time to the first valid moment
    // after the gap and a repeated one to its first occurrence, so that a day with no
    // midnight starts when it begins and a start of day never follows a moment of that day.
    explicit CalendarContext(const icu::Calendar& calendar);

    // A context in the host's time zone as it is now (see currentTimeZone) with the given
    // first weekday and the locale kLocaleID.
    static CalendarContext current(int firstWeekday);
    // The same, with the first weekday of the user's week-start setting.
    static CalendarContext current(WeekStart weekStart) {
        return current(lexmoor::firstWeekday(weekStart));
    }
    // Reads the host's time zone afresh (TZ, then /etc/localtime) and makes it ICU's default
    // too; returns a copy. Never a cached value: the zone can change while we run.
    static std::unique_ptr<icu::TimeZone> currentTimeZone();

    CalendarContext(const CalendarContext& other);
    CalendarContext& operator=(const CalendarContext& other);
    ~CalendarContext();

    // A copy of the calendar; changing it does not change this context.
    std::unique_ptr<icu::Calendar> calendar() const;
    // Replaces the calendar with a copy of the given one (with the rules above).
    void setCalendar(const icu::Calendar& calendar);
    std::unique_ptr<icu::TimeZone> timeZone() const;
    std::string timeZoneID() const;
    // 1 Sunday to 7 Saturday.
    int firstWeekday() const;
    int minimumDaysInFirstWeek() const;

    // Day boundaries. A date the calendar cannot place (not finite, or millions of years
    // away) is returned unchanged by the operations that return a date.
    Date startOfDay(Date date) const;
    // The start of the next day (an exclusive end): 23 or 25 hours after the start on a
    // daylight-saving day; the start plus 86,400 seconds when the calendar has no next day.
    // After the date whenever the calendar can place it (see dateInterval).
    Date endOfDay(Date date) const;
    Date startOfWeek(Date date) const;
    Date startOfMonth(Date date) const;
    Date startOfYear(Date date) const;
    // Calendar days, not multiples of 86,400 seconds, keeping the time of day; the date
    // unchanged when the calendar cannot move it that far.
    Date addingDays(std::int64_t days, Date date) const;
    // Calendar days from the start of the first date's day to the start of the second's;
    // 0 when either cannot be placed.
    std::int64_t daysBetween(Date first, Date second) const;
    // The start of every day from `from`'s day through `through`'s day, ascending, at most
    // kMaximumDayCount of them.
    std::vector<Date> days(Date from, Date through) const;
    std::vector<Date> daysInMonth(Date date) const;

    // Keys: "%04d-%02d-%02d", "%04d-W%02d" (week-numbering year and week of year),
    // "%04d-%02d" and "%04d"; a component the calendar cannot give is 0.
    std::string dayKey(Date date) const;
    std::string weekKey(Date date) const;
    std::string monthKey(Date date) const;
    std::string yearKey(Date date) const;
    // The start of the day a day key names: the text is split at "-", empty pieces and
    // pieces that are not whole decimal integers are dropped, and exactly three integers
    // must remain (year, month, day; out-of-range months and days carry into the next unit).
    std::optional<Date> dateFromDayKey(std::string_view key) const;

    // 1 Sunday to 7 Saturday whatever the first weekday; 0 when the date cannot be placed.
    int weekday(Date date) const;
    // 0 to 23; 0 when the date cannot be placed.
    int hour(Date date) const;

    // Raw calendar operations; absent when the calendar cannot answer.
    //
    // Adds calendar units without wrapping (the higher units carry). Days, weeks, months
    // and years keep the time of day; a month or year that lacks the day pins it to the
    // month's last day. Hours are exact hours.
    std::optional<Date> dateByAdding(CalendarUnit unit, std::int64_t value, Date date) const;
    // The interval of the unit that contains the date (start <= date < end). Days, weeks,
    // months and years run from the start of their first day to the start of the day after
    // their last, even where a day begins after its skipped midnight; a week begins on the
    // first weekday. Where the clocks went back over that next midnight and the date lies
    // between its two occurrences (the date read the next day for a moment, then this one
    // again), the interval ends at the second.
    std::optional<DateInterval> dateInterval(CalendarUnit unit, Date date) const;
    // The stretches of time whose day key is the date's, in time order, none empty: one, the
    // day's interval, on almost every day. Where the clocks go back over a midnight, the date
    // can read the next day for a moment and then the earlier one again (St. John's, clocks
    // back at 00:01 until 2011): that moment is cut out of the earlier day and the hour
    // after it added, and the later day gets that moment. Empty when the calendar cannot
    // place the date.
    std::vector<DateInterval> dayIntervals(Date date) const;
    std::optional<DateComponents> dateComponents(Date date) const;
    // The start of the given day (the year in the current era); out-of-range months and
    // days carry.
    std::optional<Date> dateFromComponents(std::int64_t year, std::int64_t month,
                                           std::int64_t day) const;
    // Seven names in weekday order, Sunday first, in the calendar's locale (UTF-8).
    std::vector<std::string> weekdaySymbols() const;
    std::vector<std::string> shortWeekdaySymbols() const;

    // Same calendar system, time zone, first weekday, minimum days, locale and rules.
    friend bool operator==(const CalendarContext& a, const CalendarContext& b);
    std::size_t hashValue() const;

  private:
    std::vector<std::string> symbols(bool shortForm) const;
    // One piece of a key: text put before it, the calendar field, the amount added to the
    // field's value (ICU months count from 0) and the number of digits.
    struct KeyPart {
        std::string_view before;
        int field;
        int offset;
        int width;
    };
    std::string formatKey(Date date, std::initializer_list<KeyPart> parts) const;

    mutable std::mutex lock_;
    std::unique_ptr<icu::Calendar> calendar_;  // guarded by lock_; never null
    icu::Locale locale_;                       // guarded by lock_
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::CalendarContext> {
    std::size_t operator()(const lexmoor::CalendarContext& context) const {
        return context.hashValue();
    }
};
