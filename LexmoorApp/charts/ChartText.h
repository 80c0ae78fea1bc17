#pragma once

#include <QString>

#include <cstdint>
#include <string_view>

// The plain numbers of the charts' spoken summaries and annotations: decimal digits without
// grouping, whole figures through the one rounding (halves away from zero). Shown figures and
// dates go through the design system's Format.
namespace lexmoor::app::charts::ChartText {

// Plain decimal digits, no grouping: "1234".
QString plain(std::int64_t value);
// A figure rounded half away from zero, in plain digits.
QString rounded(double value);
QString fromUtf8(std::string_view text);

}  // namespace lexmoor::app::charts::ChartText
