#include "statistics/DeadlinePlanner.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/Numeric.h"

namespace lexmoor::DeadlinePlanner {
namespace {

// Halves away from zero (std::round, not the ties-to-even of std::rint); results beyond
// 64 bits saturate.
std::int64_t rounded(double value) {
    return clampedInteger<std::int64_t>(std::round(value));
}

std::int64_t roundedUp(double value) {
    return clampedInteger<std::int64_t>(std::ceil(value));
}

}  // namespace

std::optional<DeadlinePlan> plan(const Project& project, double pace,
                                 const std::set<std::int64_t>& scheduledWeekdays,
                                 const CalendarContext& calendar, Date now) {
    if (!project.targetWordCount || *project.targetWordCount <= 0 || !project.deadline) {
        return std::nullopt;
    }
    const std::int64_t target = *project.targetWordCount;
    const std::int64_t current = project.currentWordCount;
    // NaN or an infinity says nothing about how fast the writer goes.
    const double usablePace = std::isfinite(pace) ? pace : 0.0;

    const Date today = calendar.startOfDay(now);
    const Date deadlineDay = calendar.startOfDay(*project.deadline);

    const std::int64_t remaining = saturatingSubtract(target, current);
    const std::int64_t wordsRemaining = std::max<std::int64_t>(remaining, 0);

    const std::int64_t calendarDaysRemaining =
        std::max<std::int64_t>(calendar.daysBetween(today, deadlineDay), 0);
    const std::vector<Date> days = calendar.days(today, deadlineDay);
    const auto dayCount = static_cast<std::int64_t>(days.size());

    std::int64_t writingDays = dayCount;
    if (!scheduledWeekdays.empty()) {
        const auto scheduled = std::count_if(days.begin(), days.end(), [&](Date day) {
            return scheduledWeekdays.contains(calendar.weekday(day));
        });
        // A schedule always leaves at least one day to write on, even past the deadline.
        writingDays = std::max<std::int64_t>(scheduled, 1);
    }

    // The expected line runs from 0 words on the start day to the target on the deadline's
    // day; words that existed before the start count as ahead.
    const Date startDay = calendar.startOfDay(project.startedAt.value_or(project.createdAt));
    const std::int64_t totalDays =
        std::max<std::int64_t>(calendar.daysBetween(startDay, deadlineDay), 1);
    const std::int64_t elapsed =
        std::clamp<std::int64_t>(calendar.daysBetween(startDay, today), 0, totalDays);
    const std::int64_t expected =
        rounded(static_cast<double>(elapsed) * static_cast<double>(target) /
                static_cast<double>(totalDays));
    const std::int64_t wordsAhead = saturatingSubtract(current, expected);
    const std::int64_t daysAhead =
        usablePace > 0 ? rounded(static_cast<double>(wordsAhead) / usablePace) : 0;
    const std::int64_t projected =
        saturatingAdd(current, rounded(static_cast<double>(writingDays) * usablePace));

    std::optional<Date> completion;
    if (remaining <= 0) {
        completion = now;
    } else if (usablePace > 0) {
        const std::int64_t daysToGo =
            std::max<std::int64_t>(roundedUp(static_cast<double>(wordsRemaining) / usablePace), 1);
        // Calendar days keep now's time of day across daylight-saving changes. A day the
        // calendar cannot reach gives no date rather than a plan that seems to end today.
        completion = calendar.dateByAdding(CalendarUnit::day, daysToGo, now);
    }

    DeadlinePlan::Status status = DeadlinePlan::Status::onTrack;
    if (remaining <= 0) {
        status = DeadlinePlan::Status::complete;
    } else if (deadlineDay < today) {
        status = DeadlinePlan::Status::overdue;
    } else if (usablePace <= 0) {
        status = DeadlinePlan::Status::noPace;
    } else if (projected < target) {
        status = DeadlinePlan::Status::behind;
    }

    return DeadlinePlan{
        .projectID = project.id,
        .targetWords = target,
        .currentWords = current,
        .wordsRemaining = wordsRemaining,
        .deadline = *project.deadline,
        .calendarDaysRemaining = calendarDaysRemaining,
        .writingDaysRemaining = writingDays,
        .requiredWordsPerDay = static_cast<double>(wordsRemaining) /
                               static_cast<double>(std::max<std::int64_t>(writingDays, 1)),
        .requiredWordsPerCalendarDay = static_cast<double>(wordsRemaining) /
                                       static_cast<double>(std::max<std::int64_t>(dayCount, 1)),
        .currentPace = usablePace,
        .projectedWordsByDeadline = projected,
        .projectedCompletionDate = completion,
        .wordsAheadOrBehind = wordsAhead,
        .daysAheadOrBehind = daysAhead,
        .status = status,
    };
}

}  // namespace lexmoor::DeadlinePlanner
