#pragma once

#include <unicode/smpdtfmt.h>

#include <memory>
#include <string>
#include <string_view>

#include "model/CalendarContext.h"
#include "model/Date.h"

namespace lexmoor {

// Formats dates with one date-format pattern (for example "MMM d") for display: locale
// "en_US_POSIX", so month names are always English, in the given calendar's time zone.
// Making the formatter is the costly part: a caller labelling many dates keeps one.
class DateLabelFormatter {
  public:
    DateLabelFormatter(const CalendarContext& calendar, std::string_view pattern);
    ~DateLabelFormatter();
    DateLabelFormatter(const DateLabelFormatter&) = delete;
    DateLabelFormatter& operator=(const DateLabelFormatter&) = delete;

    // "" for a date the formatter cannot place or a pattern ICU rejects.
    std::string format(Date date) const;

    // A formatter made for the one call.
    static std::string format(const CalendarContext& calendar, Date date, std::string_view pattern);

  private:
    std::unique_ptr<icu::SimpleDateFormat> formatter_;  // null when ICU rejected the pattern
};

}  // namespace lexmoor
