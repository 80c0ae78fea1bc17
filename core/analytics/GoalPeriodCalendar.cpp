#include "analytics/GoalPeriodCalendar.h"

namespace lexmoor::GoalPeriodCalendar {

Date startOfCurrentPeriod(const CalendarContext& calendar, GoalPeriod period, Date now) {
    switch (period) {
        case GoalPeriod::daily:
            return calendar.startOfDay(now);
        case GoalPeriod::weekly:
            return calendar.startOfWeek(now);
        case GoalPeriod::monthly:
            return calendar.startOfMonth(now);
        case GoalPeriod::project:
        case GoalPeriod::deadline:
            return now;
    }
    return now;
}

Date floorToPeriod(const CalendarContext& calendar, GoalPeriod period, Date date) {
    switch (period) {
        case GoalPeriod::weekly:
            return calendar.startOfWeek(date);
        case GoalPeriod::monthly:
            return calendar.startOfMonth(date);
        case GoalPeriod::daily:
        case GoalPeriod::project:
        case GoalPeriod::deadline:
            return calendar.startOfDay(date);
    }
    return calendar.startOfDay(date);
}

Date endOfPeriod(const CalendarContext& calendar, GoalPeriod period, Date start) {
    switch (period) {
        case GoalPeriod::daily:
            return calendar.dateByAdding(CalendarUnit::day, 1, start).value_or(start);
        case GoalPeriod::weekly:
            return calendar.dateByAdding(CalendarUnit::day, 7, start).value_or(start);
        case GoalPeriod::monthly: {
            if (const auto end = calendar.dateByAdding(CalendarUnit::month, 1, start)) {
                return *end;
            }
            return calendar.dateByAdding(CalendarUnit::day, 31, start).value_or(start);
        }
        case GoalPeriod::project:
        case GoalPeriod::deadline:
            return start;
    }
    return start;
}

}  // namespace lexmoor::GoalPeriodCalendar
