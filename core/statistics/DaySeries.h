#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "model/Date.h"
#include "model/SessionType.h"

namespace lexmoor {

// One cell of the weekday-by-hour grid.
struct HourWeekdayCell {
    // 1 Sunday to 7 Saturday.
    std::int64_t weekday = 0;
    // 0 to 23.
    std::int64_t hour = 0;
    std::int64_t words = 0;
    double activeSeconds = 0;

    // weekday × 100 + hour: Sunday 9 o'clock is 109.
    std::int64_t id() const { return weekday * 100 + hour; }

    friend bool operator==(const HourWeekdayCell&, const HourWeekdayCell&) = default;
};

// The sessions of one type on one calendar day.
struct SessionTypeDay {
    std::string dayKey{};
    // Start of the day.
    Date date{};
    SessionType type = SessionType::unknown;
    std::int64_t words = 0;
    double activeSeconds = 0;

    // The day key, "-" and the type's stored value.
    std::string id() const;

    friend bool operator==(const SessionTypeDay&, const SessionTypeDay&) = default;
};

// The sessions of one project (or of none) on one calendar day.
struct ProjectDayWords {
    std::string dayKey{};
    Date date{};
    std::optional<std::string> projectID{};
    std::int64_t words = 0;

    // The day key, "-" and the project id, or "none" without a project.
    std::string id() const;

    friend bool operator==(const ProjectDayWords&, const ProjectDayWords&) = default;
};

// Words added and removed (counted positive) on one calendar day.
struct AddedRemovedPoint {
    std::string dayKey{};
    Date date{};
    std::int64_t added = 0;
    std::int64_t removed = 0;

    const std::string& id() const { return dayKey; }

    friend bool operator==(const AddedRemovedPoint&, const AddedRemovedPoint&) = default;
};

// One day of the current week against the same day of the week before.
struct WeekdayMomentum {
    // Position in the week, 0 for its first day through 6; not a calendar weekday number.
    std::int64_t weekday = 0;
    std::int64_t thisWeek = 0;
    std::int64_t lastWeek = 0;

    std::int64_t id() const { return weekday; }

    friend bool operator==(const WeekdayMomentum&, const WeekdayMomentum&) = default;
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::HourWeekdayCell> {
    std::size_t operator()(const lexmoor::HourWeekdayCell& value) const noexcept;
};
template <>
struct std::hash<lexmoor::SessionTypeDay> {
    std::size_t operator()(const lexmoor::SessionTypeDay& value) const noexcept;
};
template <>
struct std::hash<lexmoor::ProjectDayWords> {
    std::size_t operator()(const lexmoor::ProjectDayWords& value) const noexcept;
};
template <>
struct std::hash<lexmoor::AddedRemovedPoint> {
    std::size_t operator()(const lexmoor::AddedRemovedPoint& value) const noexcept;
};
template <>
struct std::hash<lexmoor::WeekdayMomentum> {
    std::size_t operator()(const lexmoor::WeekdayMomentum& value) const noexcept;
};
