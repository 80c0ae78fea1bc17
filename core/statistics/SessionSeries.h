#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "model/Date.h"
#include "model/SessionType.h"

namespace lexmoor {

// One session as a chart point: active minutes against net words, with its typing pace.
struct SessionPoint {
    // The session's identifier.
    std::string id{};
    // The session's start.
    Date date{};
    double activeMinutes = 0;
    // Absent net words count 0.
    std::int64_t netWords = 0;
    // Words (five characters typed) per active minute; absent when it cannot be computed.
    std::optional<double> pace{};
    SessionType sessionType = SessionType::unknown;
    std::optional<std::string> applicationID{};
    std::optional<std::string> projectID{};

    friend bool operator==(const SessionPoint&, const SessionPoint&) = default;
};

// One session's typing pace, always above 0.
struct PacePoint {
    Date date{};
    double pace = 0;

    // From the date, so two points of one start share it.
    std::string id() const;

    friend bool operator==(const PacePoint&, const PacePoint&) = default;
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::SessionPoint> {
    std::size_t operator()(const lexmoor::SessionPoint& value) const noexcept;
};

template <>
struct std::hash<lexmoor::PacePoint> {
    std::size_t operator()(const lexmoor::PacePoint& value) const noexcept;
};
