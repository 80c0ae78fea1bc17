#include <gtest/gtest.h>

#include <map>

#include "statistics/ChartSeriesTestSupport.h"

namespace lexmoor::testing {
namespace {

using HourFigures = std::map<std::int64_t, std::pair<double, std::int64_t>>;

// The hours with seconds or words, as hour → (seconds, words).
HourFigures busyHours(const std::vector<HourPattern>& hours) {
    HourFigures result;
    for (const HourPattern& hour : hours) {
        if (hour.activeSeconds != 0 || hour.netWords != 0) {
            result[hour.hour] = {hour.activeSeconds, hour.netWords};
        }
    }
    return result;
}

class HourlyStatisticsTest : public ChartSeriesFixture {};

TEST_F(HourlyStatisticsTest, WordsFollowTheShareOfSecondsInEachHour) {
    struct Case {
        const char* name;
        int startHour, startMinute, endHour, endMinute;
        double activeSeconds;
        bool withRange;
        std::int64_t net;
        HourFigures expected;
    };
    const Case cases[] = {
        {"9:40 to 10:20", 9, 40, 10, 20, 2'400, true, 80, {{9, {1'200, 40}}, {10, {1'200, 40}}}},
        {"same without ranges",
         9,
         40,
         10,
         20,
         2'400,
         false,
         80,
         {{9, {1'200, 40}}, {10, {1'200, 40}}}},
        {"uneven shares", 9, 35, 10, 35, 3'600, true, 10, {{9, {1'500, 4}}, {10, {2'100, 6}}}},
        {"negative halves", 9, 30, 10, 30, 3'600, true, -5, {{9, {1'800, -3}}, {10, {1'800, -3}}}},
        {"no time at all", 14, 10, 14, 50, 0, false, 70, {{14, {0, 70}}}},
        {"end before the active seconds", 9, 50, 10, 0, 1'200, false, 30, {{9, {600, 30}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        database = makeMigratedDatabase();
        const Date start = local(2024, 6, 4, c.startHour, c.startMinute);
        const Date end = local(2024, 6, 4, c.endHour, c.endMinute);
        add({.id = "s",
             .start = start,
             .end = end,
             .activeSeconds = c.activeSeconds,
             .net = c.net,
             .ranges = c.withRange ? std::vector<TimeRange>{TimeRange(start, end)}
                                   : std::vector<TimeRange>{}});
        const auto hours = service().hourlyStatistics(local(2024, 6, 4, 18));
        ASSERT_EQ(hours.size(), 24U);
        EXPECT_EQ(busyHours(hours), c.expected);
        EXPECT_EQ(hours[static_cast<std::size_t>(c.startHour)].sessions, 1);
    }
}

TEST_F(HourlyStatisticsTest, ADayHoldsOnlyWhatHappenedInItsOwnHours) {
    const Date start = local(2024, 6, 4, 23, 30);
    add({.id = "late",
         .start = start,
         .end = start + 3'600,
         .activeSeconds = 3'600,
         .net = 90,
         .ranges = {TimeRange(start, start + 3'600)}});
    EXPECT_EQ(busyHours(service().hourlyStatistics(start)), (HourFigures{{23, {1'800, 90}}}));
    EXPECT_TRUE(busyHours(service().hourlyStatistics(start + 3'600)).empty());

    const Date open = local(2024, 6, 5, 8, 0);
    add({.id = "open", .start = open, .activeSeconds = 600, .net = 12});
    EXPECT_EQ(busyHours(service().hourlyStatistics(open)), (HourFigures{{8, {600, 12}}}));
}

TEST_F(HourlyStatisticsTest, HoursFollowTheZonesClock) {
    struct Case {
        const char* name;
        const char* zone;
        Date start, end;
        HourFigures expected;
    };
    const Case cases[] = {
        // 00:30 EDT to 02:30 EST: the repeated hour 1 holds two hours.
        {"fall back",
         "America/New_York",
         utc(2024, 11, 3, 4, 30),
         utc(2024, 11, 3, 7, 30),
         {{0, {1'800, 0}}, {1, {7'200, 0}}, {2, {1'800, 0}}}},
        // 01:30 EST to 03:30 EDT: the skipped hour 2 gets nothing.
        {"spring forward",
         "America/New_York",
         utc(2024, 3, 10, 6, 30),
         utc(2024, 3, 10, 7, 30),
         {{1, {1'800, 0}}, {3, {1'800, 0}}}},
        // Kolkata's hours start at :30 UTC: 09:00 to 10:00 is all hour 9.
        {"half-hour zone",
         "Asia/Kolkata",
         utc(2024, 6, 4, 3, 30),
         utc(2024, 6, 4, 4, 30),
         {{9, {3'600, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        database = makeMigratedDatabase();
        calendar = calendarIn(c.zone);
        add({.id = "s",
             .start = c.start,
             .end = c.end,
             .activeSeconds = c.end - c.start,
             .net = 0,
             .ranges = {TimeRange(c.start, c.end)}});
        EXPECT_EQ(busyHours(service().hourlyStatistics(c.start)), c.expected);
        const auto cells = service().hourWeekdayMatrix(c.start - 86'400, c.end + 86'400);
        HourFigures matrix;
        for (const HourWeekdayCell& cell : cells) {
            if (cell.activeSeconds != 0) {
                matrix[cell.hour] = {cell.activeSeconds, cell.words};
            }
        }
        EXPECT_EQ(matrix, c.expected);
    }
}

TEST_F(HourlyStatisticsTest, PatternsSumTheWholeHistoryByStartHourAndWeekday) {
    // Tuesday 4 June and Sunday 9 June 2024; the week starts on Monday here.
    calendar = calendarIn("America/New_York", 2);
    const Date tuesday = local(2024, 6, 4, 9, 40);
    add({.id = "a",
         .start = tuesday,
         .end = tuesday + 2'400,
         .activeSeconds = 2'400,
         .net = 80,
         .ranges = {TimeRange(tuesday, tuesday + 2'400)}});
    // No ranges: words and the count, no seconds.
    const Date sunday = local(2024, 6, 9, 14, 0);
    add({.id = "b", .start = sunday, .end = sunday + 600, .activeSeconds = 600, .net = 80});
    add({.id = "open", .start = sunday + 3'600, .activeSeconds = 60, .net = 1'000});

    const ProductivityPatterns patterns = service().productivityPatterns();
    ASSERT_EQ(patterns.byHour.size(), 24U);
    ASSERT_EQ(patterns.byWeekday.size(), 7U);
    EXPECT_EQ(patterns.byHour[9], (HourPattern{9, 80, 1'200, 1}));
    EXPECT_EQ(patterns.byHour[10], (HourPattern{10, 0, 1'200, 0}));
    EXPECT_EQ(patterns.byHour[14], (HourPattern{14, 80, 0, 1}));
    EXPECT_EQ(patterns.byWeekday[0], (WeekdayPattern{1, 80, 0, 1, 80}));
    EXPECT_EQ(patterns.byWeekday[2], (WeekdayPattern{3, 80, 2'400, 1, 80}));
    // Equal totals: the earliest hour and the lowest weekday.
    EXPECT_EQ(patterns.bestHour, 9);
    EXPECT_EQ(patterns.bestWeekday, 1);
    EXPECT_EQ(patterns.averageSessionSeconds, 1'500);
    EXPECT_EQ(patterns.averageSessionWords, 80);
    EXPECT_FALSE(patterns.hasSufficientData);
}

TEST_F(HourlyStatisticsTest, EnoughDataTakesFiveSessionsOrThreeDays) {
    struct Case {
        const char* name;
        std::vector<int> days;
        bool sufficient;
    };
    const Case cases[] = {{"four on three days", {3, 3, 4, 5}, true},
                          {"four on one day", {3, 3, 3, 3}, false},
                          {"five on one day", {3, 3, 3, 3, 3}, true},
                          {"none", {}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        database = makeMigratedDatabase();
        int index = 0;
        for (const int day : c.days) {
            const Date start = local(2024, 6, static_cast<unsigned>(day), 8 + index);
            add({.id = "s" + std::to_string(++index),
                 .start = start,
                 .end = start + 60,
                 .activeSeconds = 60,
                 .net = -4});
        }
        const ProductivityPatterns patterns = service().productivityPatterns();
        EXPECT_EQ(patterns.hasSufficientData, c.sufficient);
        // Only negative totals: no best hour or weekday.
        EXPECT_FALSE(patterns.bestHour);
        EXPECT_FALSE(patterns.bestWeekday);
    }
}

TEST_F(HourlyStatisticsTest, AFailedReadGivesEmptyFigures) {
    add({.id = "s", .start = local(2024, 6, 4, 9), .end = local(2024, 6, 4, 10), .net = 5});
    StatisticsService failing(
        std::make_shared<FailingDatabase>(database, [](std::string_view) { return true; }), clock,
        calendar, settings);
    EXPECT_TRUE(busyHours(failing.hourlyStatistics(local(2024, 6, 4, 9))).empty());
    EXPECT_EQ(failing.hourlyStatistics(local(2024, 6, 4, 9)).size(), 24U);
    const ProductivityPatterns patterns = failing.productivityPatterns();
    EXPECT_EQ(patterns.byHour.size(), 24U);
    EXPECT_FALSE(patterns.bestHour);
    EXPECT_EQ(patterns.averageSessionSeconds, 0);
}

}  // namespace
}  // namespace lexmoor::testing
