#pragma once

#include <optional>

#include "model/CalendarContext.h"
#include "model/Date.h"
#include "model/DateInterval.h"

namespace lexmoor::app::charts {

// A time axis over [lower, upper], mapped linearly onto a pixel range. Binned marks take their
// bin from the data's calendar, so a day spans its real 23 or 25 hours and a week starts on the
// calendar's first weekday; nothing here reads the host's zone.
class TimeScale {
  public:
    TimeScale() = default;
    TimeScale(Date lower, Date upper);

    void setRange(double start, double end) {
        rangeStart_ = start;
        rangeEnd_ = end;
    }
    double map(Date date) const;
    Date lower() const { return lower_; }
    Date upper() const { return upper_; }

    // The calendar interval of the unit (day, weekOfYear, month, year) that holds the date.
    static std::optional<DateInterval> bin(const CalendarContext& calendar, CalendarUnit unit,
                                           Date date);

  private:
    Date lower_{0};
    Date upper_{86'400};
    double rangeStart_ = 0;
    double rangeEnd_ = 1;
};

}  // namespace lexmoor::app::charts
