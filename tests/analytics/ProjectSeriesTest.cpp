#include "analytics/ProjectSeries.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "model/CalendarTestSupport.h"

namespace lexmoor {
namespace {

using ProjectSeries::PaceFigures;
using ProjectSeries::VelocitySession;
using testing::calendarIn;
using testing::utc;

std::vector<std::int64_t> words(const ProjectVelocity& velocity) {
    std::vector<std::int64_t> result;
    for (const auto& point : velocity.points) {
        result.push_back(point.words);
    }
    return result;
}

std::vector<std::optional<double>> averages(const ProjectVelocity& velocity) {
    std::vector<std::optional<double>> result;
    for (const auto& point : velocity.points) {
        result.push_back(point.rollingAverage);
    }
    return result;
}

TEST(ProjectVelocity, DailyBucketsWithoutGapsAtLocalMidnights) {
    const CalendarContext calendar = calendarIn("America/New_York");
    // Friday 7 March through Monday 10 March 2025, across the change to daylight time.
    const auto velocity = ProjectSeries::velocity(calendar, "P", VelocityGranularity::daily,
                                                  {{utc(2025, 3, 10, 18), 200},
                                                   {utc(2025, 3, 7, 20), 300},
                                                   {utc(2025, 3, 7, 22), -150},
                                                   {utc(2025, 3, 8, 15), std::nullopt}});
    EXPECT_EQ(velocity.projectID, "P");
    EXPECT_EQ(velocity.granularity, VelocityGranularity::daily);
    EXPECT_EQ(words(velocity), (std::vector<std::int64_t>{150, 0, 0, 200}));
    ASSERT_EQ(velocity.points.size(), 4u);
    EXPECT_EQ(velocity.points[0].date, utc(2025, 3, 7, 5));
    EXPECT_EQ(velocity.points[2].date, utc(2025, 3, 9, 5));
    EXPECT_EQ(velocity.points[3].date, utc(2025, 3, 10, 4));
    EXPECT_FALSE(velocity.hasRollingSeries());
}

TEST(ProjectVelocity, RollingMeanOfSevenDaysOrFourWeeks) {
    const CalendarContext calendar = calendarIn("UTC", 2);
    std::vector<VelocitySession> days;
    for (int day = 1; day <= 8; ++day) {
        days.push_back({utc(2025, 1, static_cast<unsigned>(day), 9), 70});
    }
    const auto daily = ProjectSeries::velocity(calendar, "P", VelocityGranularity::daily, days);
    EXPECT_EQ(averages(daily), (std::vector<std::optional<double>>{
                                   std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                   std::nullopt, std::nullopt, 70.0, 70.0}));

    // Mondays start the weeks; the second week has no session. Tuesday and Friday of the
    // first week share a bucket.
    const auto weekly = ProjectSeries::velocity(calendar, "P", VelocityGranularity::weekly,
                                                {{utc(2025, 1, 7, 9), 150},
                                                 {utc(2025, 1, 10, 9), 250},
                                                 {utc(2025, 1, 22, 9), 800},
                                                 {utc(2025, 1, 27, 0), 400}});
    EXPECT_EQ(words(weekly), (std::vector<std::int64_t>{400, 0, 800, 400}));
    EXPECT_EQ(weekly.points[0].date, utc(2025, 1, 6));
    EXPECT_EQ(averages(weekly), (std::vector<std::optional<double>>{std::nullopt, std::nullopt,
                                                                    std::nullopt, 400.0}));
}

TEST(ProjectVelocity, SeriesStopAtFiveThousandPoints) {
    const CalendarContext calendar = calendarIn("UTC");
    const Date first = utc(2000, 1, 1, 12);
    const auto velocity =
        ProjectSeries::velocity(calendar, "P", VelocityGranularity::daily,
                                {{first, 1}, {calendar.addingDays(5'999, first), 1}});
    ASSERT_EQ(velocity.points.size(), 5'000u);
    EXPECT_EQ(velocity.points.back().date, calendar.addingDays(4'999, utc(2000, 1, 1)));
    EXPECT_TRUE(
        ProjectSeries::velocity(calendar, "P", VelocityGranularity::weekly, {}).points.empty());
}

TEST(ProjectPace, RecentNetFirstThenTheLifetimeAverage) {
    const CalendarContext calendar = calendarIn("America/New_York");
    const Date now = utc(2025, 3, 12, 16);
    struct Case {
        const char* name;
        PaceFigures figures;
        double pace;
    };
    const Case cases[] = {
        {"recent week", {.sessionCount = 1, .totalNet = 1'400, .recentNet = 1'400}, 200},
        {"lifetime over 30 days",
         {.sessionCount = 5,
          .totalNet = 9'000,
          .recentNet = -100,
          .earliestStart = calendar.addingDays(-29, now)},
         300},
        {"negative lifetime", {.sessionCount = 2, .totalNet = -50, .earliestStart = now}, 0},
        {"first session today", {.sessionCount = 1, .totalNet = 90, .earliestStart = now}, 90},
        {"no sessions", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProjectSeries::pace(c.figures, calendar, now), c.pace);
    }
    // Calendar days: a week back from noon EDT is noon EST, 169 hours earlier.
    EXPECT_EQ(ProjectSeries::recentCutoff(calendar, now), utc(2025, 3, 5, 17));
}

TEST(PhaseEffort, SlicesInTypeOrderWithTheirShares) {
    ProjectSeries::PhaseTotals totals;
    totals.add(SessionType::editing, 1'200);
    totals.add(SessionType::drafting, 3'000);
    totals.add(SessionType::research, 0);
    totals.add(SessionType::drafting, 600);
    const auto effort = ProjectSeries::phaseEffort("P", "Novel", totals);
    ASSERT_TRUE(effort);
    EXPECT_EQ(
        *effort,
        (ProjectPhaseEffort{
            .projectID = "P",
            .projectName = "Novel",
            .slices = {{.type = SessionType::drafting, .activeSeconds = 3'600, .fraction = 0.75},
                       {.type = SessionType::editing, .activeSeconds = 1'200, .fraction = 0.25}},
            .totalActiveSeconds = 4'800}));
    ProjectSeries::PhaseTotals idle;
    idle.add(SessionType::planning, 0);
    EXPECT_EQ(ProjectSeries::phaseEffort("P", "Novel", idle), std::nullopt);
}

}  // namespace
}  // namespace lexmoor
