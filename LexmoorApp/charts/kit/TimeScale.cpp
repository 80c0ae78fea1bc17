#include "charts/kit/TimeScale.h"

#include <cmath>
#include <utility>

namespace lexmoor::app::charts {

TimeScale::TimeScale(Date lower, Date upper) : lower_(lower), upper_(upper) {
    if (upper_ < lower_) {
        std::swap(lower_, upper_);
    }
    // One moment alone still needs a width to map onto: a day around it.
    if (!(upper_ > lower_)) {
        lower_ = lower_ - 43'200.0;
        upper_ = upper_ + 43'200.0;
    }
}

double TimeScale::map(Date date) const {
    const double span = upper_ - lower_;
    if (!std::isfinite(date.secondsSince1970()) || !(span > 0) || !std::isfinite(span)) {
        return rangeStart_;
    }
    return rangeStart_ + (date - lower_) / span * (rangeEnd_ - rangeStart_);
}

std::optional<DateInterval> TimeScale::bin(const CalendarContext& calendar, CalendarUnit unit,
                                           Date date) {
    return calendar.dateInterval(unit, date);
}

}  // namespace lexmoor::app::charts
