#include "analytics/DateLabelFormatter.h"

#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include <cmath>
#include <string>

namespace lexmoor {

DateLabelFormatter::DateLabelFormatter(const CalendarContext& calendar, std::string_view pattern) {
    UErrorCode status = U_ZERO_ERROR;
    auto formatter = std::make_unique<icu::SimpleDateFormat>(
        icu::UnicodeString::fromUTF8(
            icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size()))),
        icu::Locale(CalendarContext::kLocaleID), status);
    if (U_FAILURE(status)) {
        return;
    }
    adopt(std::move(formatter), calendar);
}

DateLabelFormatter::DateLabelFormatter(const CalendarContext& calendar, MediumStyle style) {
    const std::string localeID(style.localeID);
    adopt(std::unique_ptr<icu::DateFormat>(icu::DateFormat::createDateInstance(
              icu::DateFormat::kMedium, icu::Locale(localeID.c_str()))),
          calendar);
}

void DateLabelFormatter::adopt(std::unique_ptr<icu::DateFormat> formatter,
                               const CalendarContext& calendar) {
    if (!formatter) {
        return;
    }
    // The context's own calendar carries its zone (and its Gregorian rules).
    formatter->adoptCalendar(calendar.calendar().release());
    formatter_ = std::move(formatter);
}

DateLabelFormatter::~DateLabelFormatter() = default;

std::string DateLabelFormatter::format(Date date) const {
    const double milliseconds = date.secondsSince1970() * 1000;
    if (!formatter_ || !std::isfinite(milliseconds)) {
        return {};
    }
    icu::UnicodeString text;
    formatter_->format(static_cast<UDate>(milliseconds), text);
    std::string result;
    text.toUTF8String(result);
    return result;
}

std::string DateLabelFormatter::format(const CalendarContext& calendar, Date date,
                                       std::string_view pattern) {
    return DateLabelFormatter(calendar, pattern).format(date);
}

}  // namespace lexmoor
