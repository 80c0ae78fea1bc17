#pragma once

#include <array>
#include <string_view>

#include "model/EnumTable.h"

namespace lexmoor {

// The period a goal counts over. Stored as the case name.
enum class GoalPeriod {
    daily,
    weekly,
    monthly,
    project,
    deadline,
};

template <>
struct EnumTable<GoalPeriod> {
    static constexpr std::array entries{
        EnumEntry<GoalPeriod>{GoalPeriod::daily, "daily", "Daily"},
        EnumEntry<GoalPeriod>{GoalPeriod::weekly, "weekly", "Weekly"},
        EnumEntry<GoalPeriod>{GoalPeriod::monthly, "monthly", "Monthly"},
        EnumEntry<GoalPeriod>{GoalPeriod::project, "project", "Project"},
        EnumEntry<GoalPeriod>{GoalPeriod::deadline, "deadline", "Deadline"},
    };
};

}  // namespace lexmoor
