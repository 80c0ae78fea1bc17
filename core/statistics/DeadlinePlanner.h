#pragma once

#include <cstdint>
#include <optional>
#include <set>

#include "model/CalendarContext.h"
#include "model/Date.h"
#include "model/Project.h"
#include "statistics/DeadlinePlan.h"

namespace lexmoor::DeadlinePlanner {

// The plan of a project toward its target by its deadline, as of `now`. `pace` is the
// project's net words per day; `scheduledWeekdays` holds the weekdays (1 Sunday to
// 7 Saturday) the writer plans to write on, empty meaning every day. Absent when the project
// has no target above 0 or no deadline; every other input gives a plan. Rounded figures
// saturate at the 64-bit limits instead of overflowing.
std::optional<DeadlinePlan> plan(const Project& project, double pace,
                                 const std::set<std::int64_t>& scheduledWeekdays,
                                 const CalendarContext& calendar, Date now);

}  // namespace lexmoor::DeadlinePlanner
