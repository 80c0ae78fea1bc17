#include "design/DateRange.h"

namespace lexmoor::app::design {

namespace {

// Calendar arithmetic, then each fallback in turn; the last is the date itself.
Date moved(const CalendarContext& calendar, Date date, CalendarUnit unit, std::int64_t value,
           std::int64_t fallbackDays) {
    if (auto result = calendar.dateByAdding(unit, value, date)) {
        return *result;
    }
    if (unit != CalendarUnit::day) {
        if (auto result = calendar.dateByAdding(CalendarUnit::day, fallbackDays, date)) {
            return *result;
        }
    }
    return date;
}

Date addingDays(const CalendarContext& calendar, Date date, std::int64_t days) {
    return moved(calendar, date, CalendarUnit::day, days, days);
}

}  // namespace

bool isSingleDay(DateRangeOption option) {
    return option == DateRangeOption::today || option == DateRangeOption::yesterday;
}

QString title(DateRangeOption option) {
    const std::string_view text = displayName(option);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

DateInterval interval(DateRangeOption option, const CalendarContext& calendar,
                      std::optional<Date> earliest, Date now) {
    const Date today = calendar.startOfDay(now);
    switch (option) {
        case DateRangeOption::today:
            return {today, addingDays(calendar, today, 1)};
        case DateRangeOption::yesterday: {
            const Date start = addingDays(calendar, today, -1);
            return {start, addingDays(calendar, start, 1)};
        }
        case DateRangeOption::thisWeek: {
            const Date start = calendar.startOfWeek(now);
            return {start, addingDays(calendar, start, 7)};
        }
        case DateRangeOption::lastWeek: {
            const Date start = addingDays(calendar, calendar.startOfWeek(now), -7);
            return {start, addingDays(calendar, start, 7)};
        }
        case DateRangeOption::thisMonth: {
            const Date start = calendar.startOfMonth(now);
            return {start, moved(calendar, start, CalendarUnit::month, 1, 31)};
        }
        case DateRangeOption::lastMonth: {
            const Date end = calendar.startOfMonth(now);
            return {moved(calendar, end, CalendarUnit::month, -1, -30), end};
        }
        case DateRangeOption::thisYear: {
            const Date start = calendar.startOfYear(now);
            return {start, moved(calendar, start, CalendarUnit::year, 1, 365)};
        }
        case DateRangeOption::lastYear: {
            const Date end = calendar.startOfYear(now);
            return {moved(calendar, end, CalendarUnit::year, -1, -365), end};
        }
        case DateRangeOption::allTime: {
            const Date end = addingDays(calendar, today, 1);
            const Date start = earliest ? calendar.startOfDay(*earliest) : today;
            // An interval never ends before it starts: data dated after today (a clock set
            // back) or a date the calendar cannot place leaves today's interval.
            if (!(start <= today)) {
                return {today, end};
            }
            return {start, end};
        }
    }
    return {today, addingDays(calendar, today, 1)};
}

}  // namespace lexmoor::app::design
