#pragma once

#include <QString>

#include <cstdint>
#include <string_view>

#include "model/CalendarContext.h"
#include "model/Date.h"

// The few texts the charts write: whole numbers through the one rounding (halves away from
// zero), plain for spoken summaries and grouped for shown figures, percentages, fixed decimals
// and dates in the data's own calendar.
namespace lexmoor::app::charts::ChartText {

// Plain decimal digits, no grouping: "1234".
QString plain(std::int64_t value);
// A figure rounded half away from zero, in plain digits.
QString rounded(double value);
// Grouped by the user's locale: "12,346".
QString grouped(std::int64_t value);
// x × 100 rounded, then "%"; "—" for a value that is not a finite 64-bit figure.
QString percent(double fraction);
// Exactly `places` decimals, never the locale's separator: "0.42".
QString decimal(double value, int places);
// "Mar 4, 2025" in the calendar's zone and the user's locale.
QString shortDayYear(const CalendarContext& calendar, Date date);
QString fromUtf8(std::string_view text);

}  // namespace lexmoor::app::charts::ChartText
