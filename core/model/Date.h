#pragma once

#include <chrono>
#include <compare>
#include <optional>

#include "model/Numeric.h"

namespace lexmoor {

// A point in time: seconds since 1970-01-01 00:00 UTC, exactly as the store keeps it (REAL),
// so a stored value comes back bit for bit. std::chrono appears only at system calls: its
// nanosecond clock spans only about ±292 years and converting can change the last bit.
class Date {
  public:
    constexpr Date() = default;
    constexpr explicit Date(double secondsSince1970) : seconds_(secondsSince1970) {}

    static constexpr Date fromSecondsSince1970(double seconds) { return Date(seconds); }
    constexpr double secondsSince1970() const { return seconds_; }

    constexpr Date addingSeconds(double seconds) const { return Date(seconds_ + seconds); }
    constexpr double secondsSince(Date other) const { return seconds_ - other.seconds_; }

    // Absent for NaN and for points beyond the system clock's ±292 years.
    std::optional<std::chrono::system_clock::time_point> toSystemClock() const {
        using Duration = std::chrono::system_clock::duration;
        constexpr double ticksPerSecond =
            static_cast<double>(Duration::period::den) / static_cast<double>(Duration::period::num);
        const auto ticks = checkedInteger<Duration::rep>(seconds_ * ticksPerSecond);
        if (!ticks) {
            return std::nullopt;
        }
        return std::chrono::system_clock::time_point(Duration(*ticks));
    }
    static Date fromSystemClock(std::chrono::system_clock::time_point point) {
        return Date(std::chrono::duration<double>(point.time_since_epoch()).count());
    }

    friend constexpr bool operator==(Date a, Date b) = default;
    friend constexpr std::partial_ordering operator<=>(Date a, Date b) {
        return a.seconds_ <=> b.seconds_;
    }
    friend constexpr Date operator+(Date date, double seconds) {
        return date.addingSeconds(seconds);
    }
    friend constexpr Date operator-(Date date, double seconds) {
        return date.addingSeconds(-seconds);
    }
    friend constexpr double operator-(Date a, Date b) { return a.secondsSince(b); }

  private:
    double seconds_ = 0.0;
};

}  // namespace lexmoor
