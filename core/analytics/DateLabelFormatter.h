#pragma once

#include <unicode/smpdtfmt.h>

#include <memory>
#include <string>
#include <string_view>

#include "model/CalendarContext.h"
#include "model/Date.h"

namespace lexmoor {

// Formats dates for display in the given calendar's time zone: with one date-format pattern
// (for example "MMM d") in locale "en_US_POSIX", so month names are always English, or in a
// locale's own medium date style. Making the formatter is the costly part: a caller labelling
// many dates keeps one.
class DateLabelFormatter {
  public:
    // The medium date style of an ICU locale ID ("Mar 2, 2025" in en_US, "02.03.2025" in
    // de_DE), without a time: for dates the writer reads in their own form.
    struct MediumStyle {
        std::string_view localeID;
    };

    DateLabelFormatter(const CalendarContext& calendar, std::string_view pattern);
    DateLabelFormatter(const CalendarContext& calendar, MediumStyle style);
    ~DateLabelFormatter();
    DateLabelFormatter(const DateLabelFormatter&) = delete;
    DateLabelFormatter& operator=(const DateLabelFormatter&) = delete;

    // "" for a date the formatter cannot place or a pattern ICU rejects.
    std::string format(Date date) const;

    // A formatter made for the one call.
    static std::string format(const CalendarContext& calendar, Date date, std::string_view pattern);

  private:
    void adopt(std::unique_ptr<icu::DateFormat> formatter, const CalendarContext& calendar);

    std::unique_ptr<icu::DateFormat> formatter_;  // null when ICU rejected the pattern
};

}  // namespace lexmoor
