#pragma once

#include <QString>
#include <array>
#include <optional>

#include "model/CalendarContext.h"
#include "model/Date.h"
#include "model/DateInterval.h"
#include "model/EnumTable.h"

namespace lexmoor::app::design {

// The stretches of time a summary screen lets the writer choose from, in menu order.
enum class DateRangeOption {
    today,
    yesterday,
    thisWeek,
    lastWeek,
    thisMonth,
    lastMonth,
    thisYear,
    lastYear,
    allTime,
};

// Only `today` and `yesterday` cover one day.
bool isSingleDay(DateRangeOption option);
// The English title the menu and the screens show as it stands.
QString title(DateRangeOption option);

// The option's calendar interval at `now`, which the caller reads from its DateProviding:
// every start is the start of a calendar day in `calendar` (its zone and first weekday), and
// the end is the first instant after the range. `allTime` starts on `earliest`'s day (on
// today's without it) and ends at the start of tomorrow; an `earliest` after today, or one the
// calendar cannot place, gives today's interval.
DateInterval interval(DateRangeOption option, const CalendarContext& calendar,
                      std::optional<Date> earliest, Date now);

}  // namespace lexmoor::app::design

namespace lexmoor {

template <>
struct EnumTable<app::design::DateRangeOption> {
    using O = app::design::DateRangeOption;
    static constexpr std::array entries{
        EnumEntry<O>{O::today, "today", "Today"},
        EnumEntry<O>{O::yesterday, "yesterday", "Yesterday"},
        EnumEntry<O>{O::thisWeek, "thisWeek", "This week"},
        EnumEntry<O>{O::lastWeek, "lastWeek", "Last week"},
        EnumEntry<O>{O::thisMonth, "thisMonth", "This month"},
        EnumEntry<O>{O::lastMonth, "lastMonth", "Last month"},
        EnumEntry<O>{O::thisYear, "thisYear", "This year"},
        EnumEntry<O>{O::lastYear, "lastYear", "Last year"},
        EnumEntry<O>{O::allTime, "allTime", "All time"},
    };
};

}  // namespace lexmoor
