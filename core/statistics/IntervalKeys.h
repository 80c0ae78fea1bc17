#pragma once

#include <optional>
#include <string>

#include "model/CalendarContext.h"
#include "model/Date.h"
#include "model/DateInterval.h"

namespace lexmoor {

// The start and key of the calendar day, month or year holding a date, asking the calendar
// once per interval rather than once per date: a sweep over dates in time order costs one
// calendar question per interval it crosses.
class IntervalKeys {
  public:
    IntervalKeys(const CalendarContext& calendar, CalendarUnit unit)
        : calendar_(calendar), unit_(unit) {}

    // The day, month or year key, as CalendarContext::dayKey, monthKey or yearKey give it.
    const std::string& key(Date date) {
        locate(date);
        return key_;
    }
    // The start of the interval, as CalendarContext::startOfDay (of month, of year) gives it.
    Date start(Date date) {
        locate(date);
        return start_;
    }

  private:
    void locate(Date date) {
        if (interval_ && date >= interval_->start && date < interval_->end) {
            return;
        }
        switch (unit_) {
            case CalendarUnit::year:
                key_ = calendar_.yearKey(date);
                break;
            case CalendarUnit::month:
                key_ = calendar_.monthKey(date);
                break;
            default:
                key_ = calendar_.dayKey(date);
                break;
        }
        interval_ = calendar_.dateInterval(unit_, date);
        if (interval_) {
            start_ = interval_->start;
        } else if (unit_ == CalendarUnit::year) {
            start_ = calendar_.startOfYear(date);
        } else if (unit_ == CalendarUnit::month) {
            start_ = calendar_.startOfMonth(date);
        } else {
            start_ = calendar_.startOfDay(date);
        }
    }

    const CalendarContext& calendar_;
    CalendarUnit unit_;
    std::optional<DateInterval> interval_;
    std::string key_;
    Date start_;
};

}  // namespace lexmoor
