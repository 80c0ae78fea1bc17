#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>

namespace lexmoor {

// The one way a double becomes an integer: NaN, infinities and values outside the target's
// range give no value (never undefined behaviour). The fraction is truncated toward zero.
template <std::integral T>
constexpr std::optional<T> checkedInteger(double value) {
    if (std::isnan(value)) {
        return std::nullopt;
    }
    const double truncated = std::trunc(value);
    // The bounds are powers of two and so exact as doubles; the upper one is exclusive.
    constexpr double lower = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double upperExclusive =
        static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0;
    if (!(truncated >= lower) || !(truncated < upperExclusive)) {
        return std::nullopt;
    }
    return static_cast<T>(truncated);
}

// As checkedInteger, but out-of-range values clamp and NaN gives the fallback.
template <std::integral T>
constexpr T clampedInteger(double value, T fallback = 0) {
    if (std::isnan(value)) {
        return fallback;
    }
    if (auto exact = checkedInteger<T>(value)) {
        return *exact;
    }
    return value < 0 ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

// Counts from outside (applications, files, the service) add without overflow.
template <std::integral T>
constexpr T saturatingAdd(T a, T b) {
    T result{};
    if (__builtin_add_overflow(a, b, &result)) {
        return (b > 0) ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    }
    return result;
}

template <std::integral T>
constexpr T saturatingSubtract(T a, T b) {
    T result{};
    if (__builtin_sub_overflow(a, b, &result)) {
        return (b < 0) ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    }
    return result;
}

}  // namespace lexmoor
