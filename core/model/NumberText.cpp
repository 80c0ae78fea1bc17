#include "model/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace lexmoor::text {

std::string fromInteger(std::int64_t value) {
    std::array<char, 24> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

bool takesSingular(std::int64_t count) {
    return count == 1 || count == -1;
}

std::string_view noun(std::int64_t count, std::string_view singular, std::string_view plural) {
    return takesSingular(count) ? singular : plural;
}

std::string counted(std::int64_t count, std::string_view singular, std::string_view plural) {
    std::string result = fromInteger(count);
    result += ' ';
    result += noun(count, singular, plural);
    return result;
}

std::string fromUnsigned(std::uint64_t value) {
    std::array<char, 24> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string fromDouble(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    std::array<char, 32> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string fromDouble(double value, int decimals) {
    if (!std::isfinite(value)) {
        return fromDouble(value);
    }
    // 1e308 in fixed notation needs 309 digits plus the decimals.
    std::array<char, 400> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                std::chars_format::fixed, decimals < 0 ? 0 : decimals);
    if (result.ec != std::errc()) {
        return fromDouble(value);
    }
    return std::string(buffer.data(), result.ptr);
}

std::optional<std::int64_t> toInteger(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> toDouble(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (text.empty() || result.ec != std::errc() || result.ptr != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace lexmoor::text
