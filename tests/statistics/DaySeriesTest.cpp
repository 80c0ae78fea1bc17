#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "fakes/RecordingDatabase.h"
#include "statistics/ChartSeriesTestSupport.h"
#include "statistics/StatisticsMath.h"

namespace lexmoor::testing {
namespace {

using Cells = std::map<std::int64_t, std::pair<double, std::int64_t>>;

// The cells with seconds or words, as id → (seconds, words).
Cells busyCells(const std::vector<HourWeekdayCell>& cells) {
    Cells result;
    for (const HourWeekdayCell& cell : cells) {
        if (cell.activeSeconds != 0 || cell.words != 0) {
            result[cell.id()] = {cell.activeSeconds, cell.words};
        }
    }
    return result;
}

class DaySeriesTest : public ChartSeriesFixture {
  protected:
    // Monday 3 June 2024 in New York.
    const Date monday = local(2024, 6, 3, 0);
    std::vector<HourWeekdayCell> weekMatrix() const {
        return service().hourWeekdayMatrix(monday - 3 * 86'400, monday + 7 * 86'400);
    }
};

TEST_F(DaySeriesTest, TheGridIsCompleteAndOrderedEvenWhenEmpty) {
    for (const auto& [from, to] : {std::pair{monday, monday}, std::pair{monday, monday - 60}}) {
        const auto cells = service().hourWeekdayMatrix(from, to);
        ASSERT_EQ(cells.size(), 168U);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(cells[i], (HourWeekdayCell{.weekday = static_cast<std::int64_t>(i / 24 + 1),
                                                 .hour = static_cast<std::int64_t>(i % 24)}));
        }
    }
    EXPECT_EQ((HourWeekdayCell{.weekday = 1, .hour = 9}).id(), 109);
    EXPECT_EQ((HourWeekdayCell{.weekday = 7, .hour = 23}).id(), 723);
}

TEST_F(DaySeriesTest, GridCellsShareEachSessionsWordsByItsSeconds) {
    struct Case {
        const char* name;
        Date start;
        std::optional<Date> end;
        double activeSeconds;
        std::vector<TimeRange> ranges;
        std::int64_t net;
        Cells expected;
    };
    const Date nine30 = monday + 9.5 * 3'600;
    const Date saturday = local(2024, 6, 8, 23, 30);
    const Date afternoon = monday + 14 * 3'600 + 55 * 60;
    const Case cases[] = {
        {"one hour over two cells",
         nine30,
         nine30 + 3'600,
         3'600,
         {TimeRange(nine30, nine30 + 3'600)},
         90,
         {{209, {1'800, 45}}, {210, {1'800, 45}}}},
        {"a third rounds to nothing",
         nine30,
         nine30 + 3 * 3'600,
         3 * 1'800,
         {TimeRange(monday + 9 * 3'600 + 1'800, monday + 9 * 3'600 + 3'600),
          TimeRange(monday + 10 * 3'600, monday + 10 * 3'600 + 1'800),
          TimeRange(monday + 11 * 3'600, monday + 11 * 3'600 + 1'800)},
         1,
         {{209, {1'800, 0}}, {210, {1'800, 0}}, {211, {1'800, 0}}}},
        {"past midnight stays on Saturday",
         saturday,
         saturday + 3'600,
         3'600,
         {TimeRange(saturday, saturday + 3'600)},
         60,
         {{723, {1'800, 30}}, {700, {1'800, 30}}}},
        {"made from the active seconds",
         afternoon,
         afternoon + 25 * 60,
         600,
         {},
         20,
         {{214, {300, 10}}, {215, {300, 10}}}},
        {"ranges beyond the range",
         nine30,
         nine30 + 600,
         600,
         {TimeRange(monday + 30 * 86'400, monday + 30 * 86'400 + 600)},
         70,
         {{209, {0, 70}}}},
        {"open and cut at the range's end",
         monday + 7 * 86'400 - 1'200,
         std::nullopt,
         3'600,
         {},
         8,
         {{123, {1'200, 8}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        database = makeMigratedDatabase();
        add({.id = "s",
             .start = c.start,
             .end = c.end,
             .activeSeconds = c.activeSeconds,
             .net = c.net,
             .ranges = c.ranges});
        EXPECT_EQ(busyCells(weekMatrix()), c.expected);
    }
}

TEST_F(DaySeriesTest, DailySeriesGroupByDayInAFixedOrder) {
    const Date day = monday + 9 * 3'600;
    project(Project{.id = "p", .title = "P", .createdAt = monday});
    project(Project{.id = "q", .title = "Q", .createdAt = monday});
    add({.id = "a",
         .start = day,
         .end = day + 60,
         .activeSeconds = 60,
         .net = 10,
         .type = SessionType::editing});
    add({.id = "b",
         .start = day + 600,
         .end = day + 660,
         .activeSeconds = 30,
         .net = 5,
         .projectID = "q",
         .type = SessionType::drafting,
         .added = 120});
    add({.id = "c",
         .start = day + 1'200,
         .activeSeconds = 30,
         .net = -40,
         .projectID = "p",
         .type = SessionType::drafting});
    add({.id = "d", .start = day + 86'400, .end = day + 86'460, .type = SessionType::other});
    const Date from = monday;
    const Date to = monday + 7 * 86'400;
    const std::string mondayKey = "2024-06-03";
    const std::string tuesdayKey = "2024-06-04";
    const Date tuesday = calendar.startOfDay(day + 86'400);

    const auto types = service().sessionTypeBreakdown(from, to);
    ASSERT_EQ(types.size(), 3U);
    EXPECT_EQ(types[0], (SessionTypeDay{mondayKey, monday, SessionType::drafting, -35, 60}));
    EXPECT_EQ(types[1], (SessionTypeDay{mondayKey, monday, SessionType::editing, 10, 60}));
    EXPECT_EQ(types[2], (SessionTypeDay{tuesdayKey, tuesday, SessionType::other, 0, 0}));
    EXPECT_EQ(types[0].id(), "2024-06-03-drafting");

    const auto projects = service().dailyWordsByProject(from, to);
    ASSERT_EQ(projects.size(), 4U);
    EXPECT_EQ(projects[0], (ProjectDayWords{mondayKey, monday, "p", -40}));
    EXPECT_EQ(projects[1], (ProjectDayWords{mondayKey, monday, "q", 5}));
    EXPECT_EQ(projects[2], (ProjectDayWords{mondayKey, monday, std::nullopt, 10}));
    EXPECT_EQ(projects[2].id(), "2024-06-03-none");
    EXPECT_EQ(projects[3].id(), "2024-06-04-none");

    // b: added 120 and no removed; c: net -40 only; a: net 10; d: no counts but a point.
    EXPECT_EQ(service().addedRemovedSeries(from, to),
              (std::vector<AddedRemovedPoint>{{mondayKey, monday, 130, 40},
                                              {tuesdayKey, tuesday, 0, 0}}));
    EXPECT_TRUE(service().addedRemovedSeries(to, from).empty());
}

TEST_F(DaySeriesTest, MomentumSetsThisWeekAgainstLastInOneRead) {
    calendar = calendarIn("America/New_York", 2);
    const Date wednesday = local(2024, 6, 5, 15);
    day(monday, 100);
    day(wednesday, 300);
    day(monday - 7 * 86'400, 50);
    day(monday - 5 * 86'400, 70);
    day(monday + 7 * 86'400, 999);  // next week
    auto recording = std::make_shared<fakes::RecordingDatabase>(database);
    StatisticsService statistics(recording, clock, calendar, settings);
    const auto momentum = statistics.weekdayMomentum(wednesday);
    EXPECT_EQ(recording->statements().size(), 1U);
    EXPECT_EQ(
        momentum,
        (std::vector<WeekdayMomentum>{
            {0, 100, 50}, {1, 0, 0}, {2, 300, 70}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}}));
}

TEST(DaySeriesMovingAverage, KeepsOneRunningSum) {
    const std::vector<double> values{1, 2, 3, 4};
    using Result = std::vector<std::optional<double>>;
    struct Case {
        std::int64_t window;
        Result expected;
    };
    const Case cases[] = {
        {2, {std::nullopt, 1.5, 2.5, 3.5}},
        {0, {1, 2, 3, 4}},
        {-3, {1, 2, 3, 4}},
        {1, {1, 2, 3, 4}},
        {5, {std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        {std::numeric_limits<std::int64_t>::max(),
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        // The service forwards to the pure function the charts call.
        EXPECT_EQ(StatisticsMath::movingAverage(values, c.window), c.expected);
        EXPECT_EQ(StatisticsService::movingAverage(values, c.window), c.expected);
    }
    EXPECT_TRUE(StatisticsMath::movingAverage({}, 7).empty());
}

}  // namespace
}  // namespace lexmoor::testing
