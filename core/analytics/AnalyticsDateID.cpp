#include "analytics/AnalyticsDateID.h"

#include <array>
#include <charconv>
#include <cmath>

namespace lexmoor {

std::string analyticsDateID(Date date) {
    const double seconds = date.secondsSince1970();
    // The largest finite double has 309 integer digits in fixed notation.
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), seconds,
                                      std::chars_format::fixed);
    std::string text(buffer.data(), result.ptr);
    if (std::isfinite(seconds) && text.find('.') == std::string::npos) {
        text += ".0";
    }
    return text;
}

}  // namespace lexmoor
