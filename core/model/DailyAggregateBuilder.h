#pragma once

#include <utility>
#include <vector>

#include "model/CalendarContext.h"
#include "model/DailyAggregate.h"
#include "model/Date.h"
#include "model/Session.h"

namespace lexmoor {

// Rebuilds daily aggregates from sessions; reads and writes nothing. The calendar fixes the
// time zone and the day boundaries, so days of 23 or 25 hours get their own length.
//
// A session is booked whole to the day it started: its words, its count, its project and its
// first and last times. Its active and focus seconds go to every day it touches, by overlap.
// A session touches a day when it starts before the day's end and its end (its start while
// open) is not before the day's start; an end before the start reads as the start. A day
// that only receives seconds carried over from an earlier day has no sessions and no words.
// Seconds go to the day their instants read: where the clocks went back over midnight and the
// date reads the earlier day again for an hour, that hour is the earlier day's.
class DailyAggregateBuilder {
  public:
    explicit DailyAggregateBuilder(CalendarContext calendar) : calendar_(std::move(calendar)) {}

    const CalendarContext& calendar() const { return calendar_; }

    // One aggregate per day the sessions touch, earliest first. Sessions that show no
    // activity at all (no time, no net change, no ranges) are left out.
    std::vector<DailyAggregate> aggregates(const std::vector<Session>& sessions) const;
    // The aggregate of `day`'s calendar day, or an empty one dated at that day's start.
    DailyAggregate aggregate(const std::vector<Session>& sessions, Date day) const;

  private:
    CalendarContext calendar_;
};

}  // namespace lexmoor
