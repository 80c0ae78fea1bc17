#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "model/Date.h"
#include "model/EnumTable.h"

namespace lexmoor {

// Where a project with a target and a deadline stands, and what it takes to finish in time.
// Made by DeadlinePlanner::plan.
struct DeadlinePlan {
    enum class Status { complete, overdue, onTrack, behind, noPace };

    std::string projectID{};
    // Always above 0.
    std::int64_t targetWords = 0;
    std::int64_t currentWords = 0;
    std::int64_t wordsRemaining = 0;
    // As stored, not moved to the start of its day.
    Date deadline{};
    // Whole calendar days from today to the deadline's day; 0 on and after that day.
    std::int64_t calendarDaysRemaining = 0;
    // Writing days from today through the deadline's day, both included.
    std::int64_t writingDaysRemaining = 0;
    double requiredWordsPerDay = 0;
    // Over every day from today through the deadline's day, both included.
    double requiredWordsPerCalendarDay = 0;
    // Words per day; a pace that is not finite reads as 0.
    double currentPace = 0;
    std::int64_t projectedWordsByDeadline = 0;
    // Now when the target is reached; absent without a positive pace, or when the day lies
    // beyond what the calendar can form.
    std::optional<Date> projectedCompletionDate{};
    // Positive means ahead of a straight line from 0 words on the start day to the target on
    // the deadline's day.
    std::int64_t wordsAheadOrBehind = 0;
    std::int64_t daysAheadOrBehind = 0;
    Status status = Status::noPace;

    bool isOnTrack() const { return status == Status::complete || status == Status::onTrack; }

    friend bool operator==(const DeadlinePlan&, const DeadlinePlan&) = default;
};

template <>
struct EnumTable<DeadlinePlan::Status> {
    using Status = DeadlinePlan::Status;
    static constexpr std::array entries{
        EnumEntry<Status>{Status::complete, "complete", "Complete"},
        EnumEntry<Status>{Status::overdue, "overdue", "Overdue"},
        EnumEntry<Status>{Status::onTrack, "onTrack", "On track"},
        EnumEntry<Status>{Status::behind, "behind", "Behind"},
        EnumEntry<Status>{Status::noPace, "noPace", "No pace yet"},
    };
};

}  // namespace lexmoor
