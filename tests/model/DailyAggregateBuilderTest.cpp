#include "model/DailyAggregateBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/CalendarTestSupport.h"

namespace lexmoor {
namespace {

using testing::calendarIn;
using testing::utc;

constexpr double kHour = 3'600.0;
constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
constexpr auto kMin = std::numeric_limits<std::int64_t>::min();

Session session(Date start, std::optional<Date> end, std::vector<TimeRange> ranges = {},
                double seconds = 0) {
    return Session{.id = "S",
                   .startedAt = start,
                   .endedAt = end,
                   .activeSeconds = seconds,
                   .focusSeconds = seconds,
                   .activeRanges = ranges,
                   .focusRanges = ranges};
}

// Active and focus time are split by the same rule; each case gives both the same input.
TEST(DailyAggregateBuilder, SplitsSecondsByOverlapWithEachDay) {
    struct Case {
        const char* name;
        const char* zone;
        Session session;
        std::vector<std::pair<std::string, double>> secondsByDay;
    };
    const Case cases[] = {
        {"prorated over midnight",
         "UTC",
         session(utc(2024, 5, 7, 23, 55), utc(2024, 5, 8, 0, 15), {}, 600),
         {{"2024-05-07", 150}, {"2024-05-08", 450}}},
        {"range over midnight",
         "UTC",
         session(utc(2024, 5, 7, 23, 55), utc(2024, 5, 8, 0, 15),
                 {TimeRange(utc(2024, 5, 7, 23, 58), utc(2024, 5, 8, 0, 3))}, 300),
         {{"2024-05-07", 120}, {"2024-05-08", 180}}},
        // New York springs forward on 10 March 2024: that day has 23 hours. The session runs
        // from 23:00 on the 9th to 01:00 on the 11th, local time.
        {"ranges over a 23-hour day",
         "America/New_York",
         session(utc(2024, 3, 10, 4), utc(2024, 3, 11, 5),
                 {TimeRange(utc(2024, 3, 10, 4), utc(2024, 3, 11, 5))}, 25 * kHour),
         {{"2024-03-09", kHour}, {"2024-03-10", 23 * kHour}, {"2024-03-11", kHour}}},
        {"prorated over a 23-hour day",
         "America/New_York",
         session(utc(2024, 3, 10, 4), utc(2024, 3, 11, 5), {}, 9'000),
         {{"2024-03-09", 360}, {"2024-03-10", 8'280}, {"2024-03-11", 360}}},
        // And falls back on 3 November: 25 hours.
        {"ranges over a 25-hour day",
         "America/New_York",
         session(utc(2024, 11, 3, 3), utc(2024, 11, 4, 6),
                 {TimeRange(utc(2024, 11, 3, 3), utc(2024, 11, 4, 6))}, 27 * kHour),
         {{"2024-11-02", kHour}, {"2024-11-03", 25 * kHour}, {"2024-11-04", kHour}}},
        {"local midnight, not UTC",
         "Europe/Berlin",
         session(utc(2024, 1, 15, 22), utc(2024, 1, 16, 0),
                 {TimeRange(utc(2024, 1, 15, 22), utc(2024, 1, 16, 0))}, 2 * kHour),
         {{"2024-01-15", kHour}, {"2024-01-16", kHour}}},
        {"ends exactly at midnight",
         "UTC",
         session(utc(2024, 5, 7, 22), utc(2024, 5, 8),
                 {TimeRange(utc(2024, 5, 7, 22), utc(2024, 5, 8))}, 2 * kHour),
         {{"2024-05-07", 2 * kHour}, {"2024-05-08", 0}}},
        {"open, ranges past midnight",
         "UTC",
         session(utc(2024, 5, 7, 23), std::nullopt,
                 {TimeRange(utc(2024, 5, 7, 23), utc(2024, 5, 8, 1))}, 2 * kHour),
         {{"2024-05-07", kHour}}},
        {"open, prorated",
         "UTC",
         session(utc(2024, 5, 7, 23, 30), std::nullopt, {}, kHour),
         {{"2024-05-07", 1'800}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto aggregates = DailyAggregateBuilder(calendarIn(c.zone)).aggregates({c.session});
        ASSERT_EQ(aggregates.size(), c.secondsByDay.size());
        for (std::size_t i = 0; i < aggregates.size(); ++i) {
            EXPECT_EQ(aggregates[i].dayKey, c.secondsByDay[i].first);
            EXPECT_DOUBLE_EQ(aggregates[i].activeSeconds, c.secondsByDay[i].second);
            EXPECT_DOUBLE_EQ(aggregates[i].focusSeconds, c.secondsByDay[i].second);
            // Only the start day holds the session.
            EXPECT_EQ(aggregates[i].sessionCount, i == 0 ? 1 : 0);
        }
    }
}

// St. John's, 7 November 2010: 00:01 became 23:01, so the date read the 7th for a minute and
// then the 6th again for an hour. Seconds go to the day they read; the session to the day it
// started.
TEST(DailyAggregateBuilder, BooksTheHourTheDateRunsBackToTheDayItReads) {
    const testing::DateRunsBack& stJohns = testing::kDatesRunningBack[0];
    ASSERT_STREQ(stJohns.zone, "America/St_Johns");
    const DailyAggregateBuilder builder(calendarIn(stJohns.zone));
    const Date change = stJohns.change;  // 02:31 UTC
    struct Day {
        const char* key;
        double seconds;
        std::int64_t sessions;
    };
    struct Case {
        const char* name;
        Session session;
        std::vector<Day> days;
    };
    const auto ranged = [](Date start, Date end) {
        return session(start, end, {TimeRange(start, end)}, end - start);
    };
    const Case cases[] = {
        // 23:00 on the 6th to 01:00 on the 7th, three hours: 60 + 59 minutes of the 6th after
        // its first end, one minute and one hour of the 7th.
        {"ranges across",
         ranged(change - 61 * 60.0, change + 119 * 60.0),
         {{"2010-11-06", 3'600 + 3'540, 1}, {"2010-11-07", 60 + 3'600, 0}}},
        {"prorated across",
         session(change - 61 * 60.0, change + 119 * 60.0, {}, 1'080),
         {{"2010-11-06", 714, 1}, {"2010-11-07", 366, 0}}},
        {"inside the hour that came back",
         ranged(change + 540, change + 1'740),
         {{"2010-11-06", 1'200, 1}}},
        // Starts in the minute of the 7th and ends on the 6th again.
        {"from the minute of the later day",
         ranged(change - 30, change + 240),
         {{"2010-11-06", 240, 0}, {"2010-11-07", 30, 1}}},
        // Starts and ends on the 6th, running through the minute of the 7th.
        {"through the minute of the later day",
         ranged(change - 31 * 60.0, change + 240),
         {{"2010-11-06", 1'800 + 240, 1}, {"2010-11-07", 60, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto aggregates = builder.aggregates({c.session});
        ASSERT_EQ(aggregates.size(), c.days.size());
        for (std::size_t i = 0; i < aggregates.size(); ++i) {
            EXPECT_EQ(aggregates[i].dayKey, c.days[i].key);
            EXPECT_DOUBLE_EQ(aggregates[i].activeSeconds, c.days[i].seconds);
            EXPECT_DOUBLE_EQ(aggregates[i].focusSeconds, c.days[i].seconds);
            EXPECT_EQ(aggregates[i].sessionCount, c.days[i].sessions);
        }
    }
}

TEST(DailyAggregateBuilder, SessionOverMidnightBooksItsWordsToItsStartDay) {
    const DailyAggregateBuilder builder(calendarIn("UTC"));
    Session overnight = session(utc(2024, 5, 7, 22), utc(2024, 5, 8, 2),
                                {TimeRange(utc(2024, 5, 7, 22), utc(2024, 5, 8, 2))}, 4 * kHour);
    overnight.projectID = "novel";
    overnight.netWordChange = 500;
    Session morning = session(utc(2024, 5, 8, 10), utc(2024, 5, 8, 11),
                              {TimeRange(utc(2024, 5, 8, 10), utc(2024, 5, 8, 11))}, kHour);
    morning.projectID = "essay";
    morning.netWordChange = 20;

    const DailyAggregate firstDay{.dayKey = "2024-05-07",
                                  .date = utc(2024, 5, 7),
                                  .wordsAdded = 500,
                                  .wordsRemoved = 0,
                                  .netWords = 500,
                                  .activeSeconds = 2 * kHour,
                                  .focusSeconds = 2 * kHour,
                                  .sessionCount = 1,
                                  .projectCount = 1,
                                  .firstSessionAt = utc(2024, 5, 7, 22),
                                  .lastSessionAt = utc(2024, 5, 8, 2)};
    const DailyAggregate carriedOnly{.dayKey = "2024-05-08",
                                     .date = utc(2024, 5, 8),
                                     .wordsAdded = 0,
                                     .wordsRemoved = 0,
                                     .netWords = 0,
                                     .activeSeconds = 2 * kHour,
                                     .focusSeconds = 2 * kHour,
                                     .sessionCount = 0,
                                     .projectCount = 0};
    EXPECT_EQ(builder.aggregates({overnight}), (std::vector{firstDay, carriedOnly}));

    DailyAggregate secondDay = carriedOnly;
    secondDay.wordsAdded = 20;
    secondDay.netWords = 20;
    secondDay.activeSeconds = secondDay.focusSeconds = 3 * kHour;
    secondDay.sessionCount = 1;
    secondDay.projectCount = 1;
    secondDay.firstSessionAt = utc(2024, 5, 8, 10);
    secondDay.lastSessionAt = utc(2024, 5, 8, 11);
    // Newest first in, earliest first out.
    EXPECT_EQ(builder.aggregates({morning, overnight}), (std::vector{firstDay, secondDay}));
}

TEST(DailyAggregateBuilder, BooksWords) {
    struct Case {
        const char* name;
        std::vector<Session> sessions;
        std::int64_t added;
        std::int64_t removed;
        std::int64_t net;
    };
    const auto words = [](std::optional<std::int64_t> net, std::optional<std::int64_t> added,
                          std::optional<std::int64_t> removed,
                          std::optional<std::int64_t> starting = std::nullopt,
                          std::optional<std::int64_t> ending = std::nullopt) {
        Session s = session(utc(2024, 5, 7, 9), utc(2024, 5, 7, 10), {}, 60);
        s.netWordChange = net;
        s.wordsAdded = added;
        s.wordsRemoved = removed;
        s.startingWordCount = starting;
        s.endingWordCount = ending;
        return s;
    };
    const auto none = std::nullopt;
    const Case cases[] = {
        {"only a net cut", {words(-40, none, none)}, 0, 40, -40},
        {"added and removed, no net", {words(none, 120, 20)}, 120, 20, 100},
        {"added and removed win over the net", {words(90, 120, 20)}, 120, 20, 90},
        {"counts without a net", {words(none, none, none, 1'000, 1'250)}, 250, 0, 250},
        {"only one of added and removed", {words(30, 50, none)}, 30, 0, 30},
        {"no words at all", {words(none, none, none)}, 0, 0, 0},
        {"two sessions", {words(100, none, none), words(-30, none, none)}, 100, 30, 70},
        // Counts from outside never wrap: a difference that does not fit books nothing, and
        // sums stop at the ends of the range.
        {"counts too far apart", {words(none, none, none, -1, kMax)}, 0, 0, 0},
        {"sums saturate", {words(kMax, none, none), words(kMax, none, none)}, kMax, 0, kMax},
        {"smallest net", {words(kMin, none, none), words(-1, none, none)}, 0, kMax, kMin},
        {"added minus removed saturates", {words(none, kMax, kMin)}, kMax, kMin, kMax},
    };
    const DailyAggregateBuilder builder(calendarIn("UTC"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto aggregates = builder.aggregates(c.sessions);
        ASSERT_EQ(aggregates.size(), 1u);
        EXPECT_EQ(aggregates[0].wordsAdded, c.added);
        EXPECT_EQ(aggregates[0].wordsRemoved, c.removed);
        EXPECT_EQ(aggregates[0].netWords, c.net);
        EXPECT_EQ(aggregates[0].sessionCount, static_cast<std::int64_t>(c.sessions.size()));
    }
}

TEST(DailyAggregateBuilder, CountsSessionsAndProjects) {
    const DailyAggregateBuilder builder(calendarIn("UTC"));
    const auto at = [](int hour, std::optional<std::string> project, double focus = 60) {
        Session s = session(utc(2024, 5, 7, hour), utc(2024, 5, 7, hour, 30));
        s.focusSeconds = focus;
        s.projectID = std::move(project);
        return s;
    };
    Session nothing = at(8, "novel", 0);  // no time, no words, no ranges: not a session
    const auto aggregates =
        builder.aggregates({at(14, "novel"), nothing, at(9, "novel"), at(11, std::nullopt)});
    ASSERT_EQ(aggregates.size(), 1u);
    EXPECT_EQ(aggregates[0].sessionCount, 3);
    EXPECT_EQ(aggregates[0].projectCount, 1);
    EXPECT_EQ(aggregates[0].firstSessionAt, utc(2024, 5, 7, 9));
    EXPECT_EQ(aggregates[0].lastSessionAt, utc(2024, 5, 7, 14, 30));
    // A focus-only session (no word counts) is a session of its day without words.
    EXPECT_EQ(aggregates[0].netWords, 0);
    EXPECT_EQ(aggregates[0].focusSeconds, 180);

    EXPECT_TRUE(builder.aggregates({nothing}).empty());
}

TEST(DailyAggregateBuilder, AggregateOfOneDay) {
    const DailyAggregateBuilder builder(calendarIn("America/New_York"));
    EXPECT_TRUE(builder.aggregates({}).empty());
    const DailyAggregate empty{.dayKey = "2024-05-07",
                               .date = utc(2024, 5, 7, 4),
                               .wordsAdded = 0,
                               .wordsRemoved = 0,
                               .netWords = 0,
                               .activeSeconds = 0,
                               .focusSeconds = 0,
                               .sessionCount = 0,
                               .projectCount = 0};
    EXPECT_EQ(builder.aggregate({}, utc(2024, 5, 7, 20)), empty);

    Session evening = session(utc(2024, 5, 7, 23), utc(2024, 5, 8, 1), {}, kHour);
    evening.netWordChange = 12;
    const auto day = builder.aggregate({evening}, utc(2024, 5, 7, 12));
    EXPECT_EQ(day.dayKey, "2024-05-07");
    EXPECT_EQ(day.netWords, 12);
    EXPECT_EQ(builder.aggregate({evening}, utc(2024, 5, 9, 12)).dayKey, "2024-05-09");
}

// The clock may be set back while a session runs; it still lands on its start day.
TEST(DailyAggregateBuilder, EndBeforeStartCountsOnTheStartDay) {
    const DailyAggregateBuilder builder(calendarIn("UTC"));
    Session backward = session(utc(2024, 5, 8, 10), utc(2024, 5, 6, 9), {}, 0);
    backward.netWordChange = 5;
    const auto aggregates = builder.aggregates({backward});
    ASSERT_EQ(aggregates.size(), 1u);
    EXPECT_EQ(aggregates[0].dayKey, "2024-05-08");
    EXPECT_EQ(aggregates[0].netWords, 5);
    EXPECT_EQ(aggregates[0].sessionCount, 1);
    EXPECT_EQ(aggregates[0].lastSessionAt, utc(2024, 5, 8, 10));
}

}  // namespace
}  // namespace lexmoor
