#include "analytics/ProjectSeries.h"

#include <algorithm>
#include <cstddef>
#include <map>

#include "model/Numeric.h"
#include "statistics/StatisticsMath.h"

namespace lexmoor::ProjectSeries {
namespace {

Date bucketDate(const CalendarContext& calendar, VelocityGranularity granularity, Date start) {
    if (granularity == VelocityGranularity::weekly) {
        if (const auto week = calendar.dateInterval(CalendarUnit::weekOfYear, start)) {
            return week->start;
        }
    }
    return calendar.startOfDay(start);
}

}  // namespace

ProjectVelocity velocity(const CalendarContext& calendar, std::string projectID,
                         VelocityGranularity granularity,
                         const std::vector<VelocitySession>& sessions) {
    ProjectVelocity result{.projectID = std::move(projectID), .granularity = granularity};
    if (sessions.empty()) {
        return result;
    }
    // Keyed by the bucket's seconds: stored dates are never NaN.
    std::map<double, std::int64_t> buckets;
    for (const VelocitySession& session : sessions) {
        auto& words =
            buckets[bucketDate(calendar, granularity, session.startedAt).secondsSince1970()];
        words = saturatingAdd(words, session.netWordChange.value_or(0));
    }
    const Date first(buckets.begin()->first);
    const Date last(buckets.rbegin()->first);
    const std::int64_t step = granularity == VelocityGranularity::daily ? 1 : 7;
    const std::size_t window = granularity == VelocityGranularity::daily ? 7 : 4;

    std::vector<double> words;
    Date date = first;
    while (result.points.size() < kMaximumVelocityPoints) {
        const auto found = buckets.find(date.secondsSince1970());
        const std::int64_t value = found != buckets.end() ? found->second : 0;
        VelocityPoint point{.date = date, .words = value};
        words.push_back(static_cast<double>(value));
        if (words.size() >= window) {
            point.rollingAverage = StatisticsMath::mean(std::vector<double>(
                words.end() - static_cast<std::ptrdiff_t>(window), words.end()));
        }
        result.points.push_back(point);
        const auto next = calendar.dateByAdding(CalendarUnit::day, step, date);
        // A step the calendar cannot take would repeat the date to the cap.
        if (!next || !(*next > date) || *next > last) {
            break;
        }
        date = *next;
    }
    return result;
}

Date recentCutoff(const CalendarContext& calendar, Date now) {
    return calendar.dateByAdding(CalendarUnit::day, -7, now).value_or(now);
}

double pace(const PaceFigures& figures, const CalendarContext& calendar, Date now) {
    if (figures.recentNet > 0) {
        return static_cast<double>(figures.recentNet) / 7;
    }
    if (figures.sessionCount == 0 || !figures.earliestStart) {
        return 0;
    }
    const std::int64_t days = std::max<std::int64_t>(
        1, saturatingAdd(calendar.daysBetween(*figures.earliestStart, now), std::int64_t{1}));
    return static_cast<double>(std::max<std::int64_t>(figures.totalNet, 0)) /
           static_cast<double>(days);
}

void PhaseTotals::add(SessionType type, double activeSeconds) {
    constexpr auto types = allCases<SessionType>();
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (types[i] == type) {
            secondsByType[i] += activeSeconds;
            return;
        }
    }
}

std::optional<ProjectPhaseEffort> phaseEffort(std::string projectID, std::string projectName,
                                              const PhaseTotals& totals) {
    constexpr auto types = allCases<SessionType>();
    double total = 0;
    for (const double seconds : totals.secondsByType) {
        total += seconds;
    }
    if (!(total > 0)) {
        return std::nullopt;
    }
    ProjectPhaseEffort effort{.projectID = std::move(projectID),
                              .projectName = std::move(projectName),
                              .totalActiveSeconds = total};
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (totals.secondsByType[i] > 0) {
            effort.slices.push_back(PhaseEffortSlice{.type = types[i],
                                                     .activeSeconds = totals.secondsByType[i],
                                                     .fraction = totals.secondsByType[i] / total});
        }
    }
    return effort;
}

}  // namespace lexmoor::ProjectSeries
