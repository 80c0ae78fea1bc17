#include <gtest/gtest.h>

#include <map>

#include "model/NumberText.h"

#include "fakes/RecordingDatabase.h"
#include "statistics/StatisticsServiceTestSupport.h"

namespace lexmoor::testing {
namespace {

// A history of `days` days ending on 10 June 2024, one aggregate and one session a day, with
// goals of every period.
std::shared_ptr<Database> historyOf(int days) {
    std::shared_ptr<Database> database = makeMigratedDatabase();
    const CalendarContext calendar = calendarIn("America/New_York");
    SessionRepository sessions(database);
    const Date last = utc(2024, 6, 10, 16);
    for (const Date day : calendar.days(calendar.addingDays(1 - days, last), last)) {
        const Date start = day + 9 * 3'600;
        sessions.insert(Session{.id = "s" + text::fromDouble(start.secondsSince1970()),
                                .startedAt = start,
                                .endedAt = start + 1'800,
                                .activeSeconds = 1'200,
                                .focusSeconds = 1'500,
                                .netWordChange = 400,
                                .activeRanges = {},
                                .focusRanges = {}});
    }
    ProjectRepository(database).insert(
        Project{.id = "p", .title = "p", .currentWordCount = 10, .createdAt = last});
    GoalRepository goals(database);
    int order = 0;
    for (const GoalPeriod period : {GoalPeriod::daily, GoalPeriod::weekly, GoalPeriod::monthly,
                                    GoalPeriod::project, GoalPeriod::deadline}) {
        for (const GoalMetric metric :
             {GoalMetric::words, GoalMetric::activeMinutes, GoalMetric::sessions}) {
            ++order;
            goals.insert(Goal{.id = "g" + std::to_string(order),
                              .projectID = "p",
                              .period = period,
                              .metric = metric,
                              .target = 100,
                              .startDate = last,
                              .enabled = true,
                              .createdAt = last + order});
        }
    }
    auto clock = std::make_shared<MutableDateProvider>(last);
    StatisticsService(database, clock, calendar, UserSettings::defaultSettings())
        .rebuildDailyAggregates();
    return database;
}

using Operation = std::function<void(StatisticsService&)>;

const std::map<std::string, Operation>& operations() {
    static const std::map<std::string, Operation> all{
        {"daily range",
         [](StatisticsService& s) { s.dailyStatistics(utc(2019, 1, 1), utc(2024, 6, 10)); }},
        {"daily", [](StatisticsService& s) { s.dailyStatistics(utc(2024, 6, 10)); }},
        {"weekly", [](StatisticsService& s) { s.weeklyStatistics(utc(2024, 6, 10)); }},
        {"monthly", [](StatisticsService& s) { s.monthlyStatistics(utc(2024, 6, 10)); }},
        {"yearly", [](StatisticsService& s) { s.yearlyStatistics(2024); }},
        {"period",
         [](StatisticsService& s) { s.periodStatistics(utc(2019, 1, 1), utc(2024, 6, 11)); }},
        {"streaks", [](StatisticsService& s) { s.streakStatistics(); }},
        {"streak history", [](StatisticsService& s) { s.streakHistory(); }},
        {"lifetime", [](StatisticsService& s) { s.lifetimeStatistics(); }},
        {"goal progress", [](StatisticsService& s) { s.goalProgress(); }},
        {"first data date", [](StatisticsService& s) { s.firstDataDate(); }},
        {"day rebuild", [](StatisticsService& s) { s.rebuildDailyAggregate(utc(2024, 6, 9)); }},
    };
    return all;
}

std::map<std::string, std::size_t> statementCounts(const std::shared_ptr<Database>& database) {
    std::map<std::string, std::size_t> counts;
    for (const auto& [name, operation] : operations()) {
        auto recording = std::make_shared<fakes::RecordingDatabase>(database);
        auto clock = std::make_shared<MutableDateProvider>(utc(2024, 6, 10, 20));
        StatisticsService service(recording, clock, calendarIn("America/New_York"),
                                  UserSettings::defaultSettings());
        operation(service);
        counts[name] = recording->statements().size();
    }
    return counts;
}

TEST(StatisticsServiceCost, StatementCountsDoNotGrowWithHistory) {
    const auto tenDays = statementCounts(historyOf(10));
    const auto fiveYears = statementCounts(historyOf(5 * 365));
    EXPECT_EQ(tenDays, fiveYears);
    // One streak read; a period is totals, seconds, best day, goals and the streak read;
    // lifetime reads the aggregates, the completed sessions and the projects once each; goal
    // progress reads the goals, the day, the week's and month's totals and seconds and the
    // projects once each; a day rebuild probes two index ranges, reads and stores.
    const std::map<std::string, std::size_t> expected{
        {"daily range", 1}, {"daily", 1},         {"weekly", 5},          {"monthly", 5},
        {"yearly", 5},      {"period", 5},        {"streaks", 1},         {"streak history", 1},
        {"lifetime", 3},    {"goal progress", 7}, {"first data date", 1}, {"day rebuild", 3}};
    EXPECT_EQ(fiveYears, expected);
}

TEST(StatisticsServiceCost, RangeReadsUseThePrimaryKey) {
    const std::shared_ptr<Database> database = historyOf(40);
    auto recording = std::make_shared<fakes::RecordingDatabase>(database);
    auto clock = std::make_shared<MutableDateProvider>(utc(2024, 6, 10, 20));
    StatisticsService service(recording, clock, calendarIn("America/New_York"),
                              UserSettings::defaultSettings());
    service.dailyStatistics(utc(2024, 5, 1), utc(2024, 6, 10));
    service.weeklyStatistics(utc(2024, 6, 5));
    std::size_t rangeReads = 0;
    for (const auto& statement : recording->statements()) {
        if (statement.sql.find("day_key BETWEEN") == std::string::npos) {
            continue;
        }
        ++rangeReads;
        SCOPED_TRACE(statement.sql.substr(0, 120));
        bool usesKey = false;
        for (const std::string& detail : queryPlan(*database, statement)) {
            usesKey =
                usesKey || detail.find("sqlite_autoindex_daily_aggregates_1") != std::string::npos;
        }
        EXPECT_TRUE(usesKey);
    }
    EXPECT_EQ(rangeReads, 4U);  // the daily range, then totals, seconds and best day
}

// The day rebuild never scans the sessions table, for a day early or late in the history.
TEST(StatisticsServiceCost, DayRebuildReadsSessionsThroughIndexes) {
    const std::shared_ptr<Database> database = historyOf(600);
    for (const Date day : {utc(2022, 10, 20, 16), utc(2024, 6, 9, 16)}) {
        auto recording = std::make_shared<fakes::RecordingDatabase>(database);
        auto clock = std::make_shared<MutableDateProvider>(utc(2024, 6, 10, 20));
        StatisticsService service(recording, clock, calendarIn("America/New_York"),
                                  UserSettings::defaultSettings());
        service.rebuildDailyAggregate(day);
        std::size_t sessionReads = 0;
        for (const auto& statement : recording->statements()) {
            if (statement.sql.find("FROM sessions") == std::string::npos) {
                continue;
            }
            ++sessionReads;
            SCOPED_TRACE(statement.sql.substr(0, 120));
            for (const std::string& detail : queryPlan(*database, statement)) {
                EXPECT_EQ(detail.find("SCAN sessions"), std::string::npos) << detail;
            }
        }
        EXPECT_EQ(sessionReads, 2U);  // the probe and the read
    }
}

}  // namespace
}  // namespace lexmoor::testing
