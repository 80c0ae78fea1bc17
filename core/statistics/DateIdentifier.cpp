#include "statistics/DateIdentifier.h"

#include <array>
#include <charconv>
#include <cmath>

#include "model/NumberText.h"

namespace lexmoor {

std::string dateIdentifier(Date date) {
    const double seconds = date.secondsSince1970();
    if (!std::isfinite(seconds)) {
        return text::fromDouble(seconds);
    }
    // The largest double needs 309 digits before the point.
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), seconds,
                                      std::chars_format::fixed);
    std::string text(buffer.data(), result.ptr);
    if (text.find('.') == std::string::npos) {
        text += ".0";
    }
    return text;
}

}  // namespace lexmoor
