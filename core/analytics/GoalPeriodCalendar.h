#pragma once

#include "model/CalendarContext.h"
#include "model/Date.h"
#include "model/GoalPeriod.h"

// The goal-period arithmetic of the analytics, in calendar components of the calendar given
// (never fixed numbers of seconds). None of them fails.
namespace lexmoor::GoalPeriodCalendar {

// The first instant of the period that holds `now`: its day, week or month; `now` itself for
// project and deadline goals.
Date startOfCurrentPeriod(const CalendarContext& calendar, GoalPeriod period, Date now);
// The first instant of the period that holds `date`; the start of its day for daily,
// project and deadline goals.
Date floorToPeriod(const CalendarContext& calendar, GoalPeriod period, Date date);
// The exclusive end of the period beginning at `start`: one calendar day, seven calendar
// days or one calendar month later (31 days when the calendar cannot add a month); `start`
// itself for project and deadline goals, and whenever the calendar cannot compute the sum.
Date endOfPeriod(const CalendarContext& calendar, GoalPeriod period, Date start);

}  // namespace lexmoor::GoalPeriodCalendar
