#include <gtest/gtest.h>

#include "fakes/CapturingLogSink.h"
#include "statistics/StatisticsReference.h"
#include "statistics/StatisticsServiceTestSupport.h"
#include "store/SettingsRepository.h"

namespace lexmoor::testing {
namespace {

using ::testing::Test;

class StatisticsServiceTest : public StatisticsFixture {};

Date june(unsigned dayOfMonth, int hour = 12) {
    return utc(2024, 6, dayOfMonth, hour + 4);  // New York wall time in summer
}

TEST_F(StatisticsServiceTest, EmptyStoreGivesEmptyFigures) {
    StatisticsService statistics = service();
    EXPECT_EQ(statistics.streakStatistics(),
              (StreakStatistics{.thresholdWords = 0, .scheduledWeekdays = {1, 2, 3, 4, 5, 6, 7}}));
    EXPECT_TRUE(statistics.streakHistory().empty());
    EXPECT_EQ(statistics.lifetimeStatistics(), LifetimeStatistics{});
    EXPECT_TRUE(statistics.goalProgress().empty());
    EXPECT_EQ(statistics.firstDataDate(), std::nullopt);
    const PeriodStatistics week = statistics.weeklyStatistics(june(5));
    EXPECT_EQ(week.netWords, 0);
    EXPECT_EQ(week.scheduledDays, 7);
    EXPECT_EQ(week.bestDay, std::nullopt);
    EXPECT_EQ(week.goalCompletion, std::nullopt);
    const auto days = statistics.dailyStatistics(june(1), june(3));
    ASSERT_EQ(days.size(), 3U);
    EXPECT_EQ(days[1], DailyStatistics::zeroDay(calendar.startOfDay(june(2)), "2024-06-02"));
    EXPECT_FALSE(days[1].isWritingDay());
    EXPECT_EQ(days[1].wordsPerMinute(), std::nullopt);
}

TEST_F(StatisticsServiceTest, DailyRangeFillsMissingDaysAndKeepsStoredOnes) {
    day(june(2), 500, 1, 1'500);
    day(june(5), -120, 2, 600);
    const auto days = service().dailyStatistics(june(1, 9), june(7, 17));
    ASSERT_EQ(days.size(), 7U);
    EXPECT_EQ(days[1].netWords, 500);
    EXPECT_EQ(days[1].wordsPerMinute(), 20.0);
    EXPECT_EQ(days[4].wordsPerMinute(), -12.0);
    EXPECT_EQ(days[4].averageSessionSeconds(), 300.0);
    for (std::size_t i : {0U, 2U, 3U, 5U, 6U}) {
        EXPECT_EQ(days[i].sessionCount, 0);
        EXPECT_EQ(days[i].date, calendar.startOfDay(days[i].date));
    }
    EXPECT_TRUE(service().dailyStatistics(june(3), june(2)).empty());
}

TEST_F(StatisticsServiceTest, StreakCountsUpToToday) {
    struct Case {
        const char* name;
        std::vector<unsigned> qualifyingDays;
        unsigned today;
        std::int64_t current;
        std::int64_t longest;
    };
    // June 2024: the 3rd is a Monday.
    const Case cases[] = {
        {"Monday to Wednesday, Thursday not yet written", {3, 4, 5}, 6, 3, 3},
        {"Thursday written too", {3, 4, 5, 6}, 6, 4, 4},
        {"Wednesday missing", {3, 4}, 6, 0, 2},
        {"only yesterday", {5}, 6, 1, 1},
        {"five last week, then three to today", {20, 21, 22, 23, 24, 29, 30, 31}, 31, 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        database = makeMigratedDatabase();
        const bool may = c.qualifyingDays.front() > 10;
        for (unsigned d : c.qualifyingDays) {
            day(may ? utc(2024, 5, d, 16) : june(d), 200);
        }
        clock->set(may ? utc(2024, 5, c.today, 20) : june(c.today, 8));
        const StreakStatistics streaks = service().streakStatistics();
        EXPECT_EQ(streaks.currentStreak, c.current);
        EXPECT_EQ(streaks.longestStreak, c.longest);
    }
}

TEST_F(StatisticsServiceTest, StreakRules) {
    struct Case {
        const char* name;
        StreakThresholdKind kind;
        std::int64_t custom;
        std::vector<std::pair<std::int64_t, bool>> schedule;  // empty: every day enabled
        std::int64_t net;
        std::int64_t sessions;
        double active;
        bool qualifies;
    };
    const Case cases[] = {
        {"249 below 250", StreakThresholdKind::words250, 0, {}, 249, 2, 600, false},
        {"250 reaches 250", StreakThresholdKind::words250, 0, {}, 250, 1, 600, true},
        {"any writing: active time only", StreakThresholdKind::anyWriting, 0, {}, 0, 1, 12, true},
        {"any writing: cutting counts", StreakThresholdKind::anyWriting, 0, {}, -40, 1, 0, true},
        {"any writing: nothing", StreakThresholdKind::anyWriting, 0, {}, 0, 1, 0, false},
        {"no sessions never", StreakThresholdKind::anyWriting, 0, {}, 900, 0, 600, false},
        {"custom -5 is any writing", StreakThresholdKind::custom, -5, {}, 1, 1, 0, true},
        {"custom 300", StreakThresholdKind::custom, 300, {}, 299, 1, 600, false},
        {"only weekday 8 enabled",
         StreakThresholdKind::anyWriting,
         0,
         {{8, true}},
         100,
         1,
         60,
         false},
        {"Monday twice, one enabled",
         StreakThresholdKind::anyWriting,
         0,
         {{2, false}, {2, true}},
         100,
         1,
         60,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        database = makeMigratedDatabase();
        settings.streakThresholdKind = c.kind;
        settings.streakCustomWords = c.custom;
        settings.writingSchedule =
            c.schedule.empty() ? WritingSchedule::defaultWeek() : scheduleOf(c.schedule);
        day(june(3), c.net, c.sessions, c.active);  // a Monday
        clock->set(june(3, 20));
        const StreakStatistics streaks = service().streakStatistics();
        EXPECT_EQ(streaks.currentStreak, c.qualifies ? 1 : 0);
        EXPECT_EQ(streaks.longestStreak, c.qualifies ? 1 : 0);
        // The last writing day ignores the schedule.
        EXPECT_EQ(streaks.lastWritingDay.has_value(),
                  c.qualifies || std::string_view(c.name) == "only weekday 8 enabled");
    }
}

TEST_F(StatisticsServiceTest, WeekendOffKeepsTheRunAndFutureDaysAreIgnored) {
    settings.writingSchedule = weekdaysEnabled(2, 6);
    day(june(7), 100);   // Friday
    day(june(9), 100);   // Sunday: adds nothing
    day(june(10), 100);  // Monday
    day(june(12), 100);  // tomorrow
    clock->set(june(11, 9));
    StatisticsService statistics = service();
    const StreakStatistics streaks = statistics.streakStatistics();
    EXPECT_EQ(streaks.currentStreak, 2);
    EXPECT_EQ(streaks.longestStreak, 2);
    EXPECT_EQ(streaks.lastWritingDay, calendar.startOfDay(june(12)));
    EXPECT_EQ(streaks.scheduledWeekdays, (std::vector<std::int64_t>{2, 3, 4, 5, 6}));
    EXPECT_EQ(statistics.streakHistory(),
              (std::vector<StreakRun>{
                  {calendar.startOfDay(june(7)), calendar.startOfDay(june(10)), 2, true}}));
}

TEST_F(StatisticsServiceTest, StreakHistoryRuns) {
    for (unsigned d : {1U, 2U, 3U, 5U, 6U}) {
        day(june(d), 150);
    }
    const auto run = [this](unsigned first, unsigned last, std::int64_t length, bool current) {
        return StreakRun{calendar.startOfDay(june(first)), calendar.startOfDay(june(last)), length,
                         current};
    };
    clock->set(june(7, 9));
    EXPECT_EQ(service().streakHistory(),
              (std::vector<StreakRun>{run(1, 3, 3, false), run(5, 6, 2, true)}));
    clock->set(june(8, 9));
    EXPECT_EQ(service().streakHistory(),
              (std::vector<StreakRun>{run(1, 3, 3, false), run(5, 6, 2, false)}));
    EXPECT_EQ((StreakRun{Date(0), Date(0), 1, false}).id(), "0.0");
    EXPECT_EQ((StreakRun{Date(86'400), Date(86'400), 1, false}).id(), "86400.0");
    // Present-day starts keep every digit: no exponent, and runs a day apart differ.
    EXPECT_EQ((StreakRun{Date(1'728'000'000), Date(1'728'000'000), 1, false}).id(), "1728000000.0");
    EXPECT_NE((StreakRun{Date(1'728'000'000), Date(0), 1, false}).id(),
              (StreakRun{Date(1'728'086'400), Date(0), 1, false}).id());
}

// Aggregates dated at New York midnights, read with a calendar further east: each stored
// instant now lies inside its day, and the first day must still count for the current streak
// as it does for the longest.
TEST_F(StatisticsServiceTest, MoveEastKeepsTheFirstDayInTheCurrentStreak) {
    for (unsigned d = 1; d <= 5; ++d) {
        day(june(d), 300);
    }
    calendar = calendarIn("Europe/London");
    clock->set(june(5, 10));
    const StreakStatistics streaks = service().streakStatistics();
    EXPECT_EQ(streaks.longestStreak, 5);
    EXPECT_EQ(streaks.currentStreak, 5);
}

TEST_F(StatisticsServiceTest, PeriodFigures) {
    clock->set(june(4, 18));  // a Tuesday
    day(june(2), 300);        // Sunday
    day(june(3), 400);
    StatisticsService statistics = service();
    PeriodStatistics week = statistics.weeklyStatistics(june(4));
    EXPECT_EQ(week.startDate, calendar.startOfDay(june(2)));
    EXPECT_EQ(week.netWords, 700);
    EXPECT_EQ(week.scheduledDays, 7);
    EXPECT_EQ(week.averageWordsPerDay, 100.0);
    EXPECT_EQ(week.bestDay, (BestDay{calendar.startOfDay(june(3)), 400}));

    settings.writingSchedule = weekdaysEnabled(0, 0);
    week = service().weeklyStatistics(june(4));
    EXPECT_EQ(week.scheduledDays, 0);
    EXPECT_EQ(week.averageWordsPerDay, 100.0);

    const PeriodStatistics none = service().periodStatistics(june(4), june(4));
    EXPECT_EQ(none.netWords, 0);
    EXPECT_EQ(none.averageWordsPerDay, 0.0);
    EXPECT_EQ(none.currentStreak, 2);
}

TEST_F(StatisticsServiceTest, PeriodGoalCompletionTakesTheOldestMatchingWordsGoal) {
    goal("weekly", GoalPeriod::weekly, GoalMetric::words, 3'500, utc(2024, 1, 1));
    goal("daily", GoalPeriod::daily, GoalMetric::words, 500, utc(2024, 1, 2));
    for (unsigned d = 2; d <= 7; ++d) {
        day(june(d), d == 5 ? 1'200 : 600);
    }
    StatisticsService statistics = service();
    EXPECT_EQ(statistics.weeklyStatistics(june(5)).goalCompletion, 1.2);
    const Date start = calendar.startOfDay(june(3));
    EXPECT_EQ(statistics.periodStatistics(start, calendar.endOfDay(start)).goalCompletion,
              600.0 / 3'500.0);
    EXPECT_EQ(statistics.yearlyStatistics(2024).goalCompletion, std::nullopt);
}

TEST_F(StatisticsServiceTest, LifetimeCases) {
    settings.streakThresholdKind = StreakThresholdKind::words500;
    day(june(1), 600);
    day(june(2), 300);
    day(june(3), 800);
    session("a", june(1, 9), june(1, 10), 600, -50);
    session("b", june(2, 9), june(2, 10), 3'600, -10);
    const LifetimeStatistics lifetime = service().lifetimeStatistics();
    EXPECT_EQ(lifetime.writingDays, 2);
    EXPECT_EQ(lifetime.averageWordsPerDay, 850.0);
    EXPECT_EQ(lifetime.bestSessionWords, std::nullopt);
    EXPECT_EQ(lifetime.bestSessionID, std::nullopt);
    EXPECT_EQ(lifetime.bestWordsPerMinute, std::nullopt);
    EXPECT_EQ(lifetime.bestWordsPerHour, -10.0);
    EXPECT_EQ(lifetime.longestSessionSeconds, 3'600.0);
    EXPECT_EQ(lifetime.firstTrackedDay, june(1, 9));
    EXPECT_EQ(lifetime.mostProductiveMonth, "2024-06");
    EXPECT_EQ(lifetime.bestDay, (BestDay{calendar.startOfDay(june(3)), 800}));
}

TEST_F(StatisticsServiceTest, LifetimeBestSessionAndRates) {
    session("early", june(1, 9), june(1, 10), 1'200, 500);
    session("late", june(2, 9), june(2, 13), 0, 500);
    const LifetimeStatistics lifetime = service().lifetimeStatistics();
    EXPECT_EQ(lifetime.bestSessionID, "late");  // ties go to the later start
    EXPECT_EQ(lifetime.bestWordsPerMinute, 25.0);
    EXPECT_EQ(lifetime.bestWordsPerHour, 1'500.0);
    EXPECT_EQ(lifetime.longestSessionSeconds, 4 * 3'600.0);
    EXPECT_EQ(lifetime.totalSessions, 2);
}

TEST_F(StatisticsServiceTest, BestDayOfAllTimeNeedsSessions) {
    day(june(1), 0, 0, 0);
    day(june(2), -12, 2);
    day(june(3), -40, 1);
    EXPECT_EQ(service().lifetimeStatistics().bestDay, std::nullopt);
    day(june(1), -50, 0, 0);
    EXPECT_EQ(service().lifetimeStatistics().bestDay, (BestDay{calendar.startOfDay(june(2)), -12}));
}

TEST_F(StatisticsServiceTest, GoalProgressCases) {
    struct Case {
        std::int64_t net;
        double value;
        double fraction;
        bool complete;
    };
    const Case cases[] = {{320, 320, 0.64, false}, {650, 650, 1.0, true}, {-80, -80, -0.16, false}};
    goal("daily", GoalPeriod::daily, GoalMetric::words, 500, utc(2024, 5, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.net);
        day(june(7), c.net);
        const auto progress = service().goalProgress();
        ASSERT_EQ(progress.size(), 1U);
        EXPECT_EQ(progress[0].currentValue, c.value);
        EXPECT_DOUBLE_EQ(progress[0].fraction, c.fraction);
        EXPECT_EQ(progress[0].isComplete, c.complete);
    }
}

// A stored target of 0 reaches nothing: neither complete on Goals nor a full bar on the dashboard.
TEST_F(StatisticsServiceTest, GoalProgressOfAStoredZeroTargetIsNeverComplete) {
    goal("zero", GoalPeriod::daily, GoalMetric::words, 0, utc(2024, 5, 1));
    day(june(7), 47);
    const auto progress = service().goalProgress();
    ASSERT_EQ(progress.size(), 1U);
    EXPECT_EQ(progress[0].currentValue, 47);
    EXPECT_EQ(progress[0].fraction, 0.0);
    EXPECT_FALSE(progress[0].isComplete);
}

TEST_F(StatisticsServiceTest, GoalProgressPeriodsAndProjects) {
    ProjectRepository(database).insert(Project{.id = "p1",
                                               .title = "Draft",
                                               .status = ProjectStatus::drafting,
                                               .currentWordCount = 41'000,
                                               .createdAt = utc(2024, 1, 1),
                                               .archivedAt = utc(2024, 3, 1)});
    goal("week-minutes", GoalPeriod::weekly, GoalMetric::activeMinutes, 60, utc(2024, 5, 1));
    goal("month-sessions", GoalPeriod::monthly, GoalMetric::sessions, 10, utc(2024, 5, 2));
    goal("project-sessions", GoalPeriod::project, GoalMetric::sessions, 5, utc(2024, 5, 3), "p1");
    goal("deadline-sessions", GoalPeriod::deadline, GoalMetric::sessions, 5, utc(2024, 5, 4), "p1");
    database->execute("PRAGMA foreign_keys = OFF;");  // a goal whose project row is gone
    goal("project-missing", GoalPeriod::project, GoalMetric::words, 5, utc(2024, 5, 5), "gone");
    goal("project-unset", GoalPeriod::project, GoalMetric::words, 5, utc(2024, 5, 6));
    day(june(3), 100, 2, 2'700);
    day(june(4), 100, 3, 2'700);
    day(utc(2024, 5, 31, 16), 100, 4, 2'700);
    clock->set(june(5));
    const auto progress = service().goalProgress();
    ASSERT_EQ(progress.size(), 4U);
    EXPECT_EQ(progress[0].currentValue, 90.0);
    EXPECT_EQ(progress[1].currentValue, 5.0);
    EXPECT_EQ(progress[2].currentValue, 0.0);
    EXPECT_EQ(progress[3].currentValue, 41'000.0);
    EXPECT_EQ(service().currentValue(progress[3].goal, june(5)), 41'000.0);
}

TEST_F(StatisticsServiceTest, LenientColumnsReadAsTheRowMappingDoes) {
    const auto insert = [this](const char* key, Date date, SQLValue net, SQLValue sessions,
                               SQLValue active) {
        database->execute(
            "INSERT INTO daily_aggregates (day_key, date, words_added, words_removed, net_words,"
            " active_seconds, focus_seconds, session_count, project_count)"
            " VALUES (?, ?, 0, 0, ?, ?, 30, ?, 0);",
            {SQLValue::text(key), SQLValue::date(date), std::move(net), std::move(active),
             std::move(sessions)});
    };
    insert("2024-06-01", calendar.startOfDay(june(1)), SQLValue::text("120"), SQLValue::text("+2"),
           SQLValue::real(60));
    insert("2024-06-02", calendar.startOfDay(june(2)), SQLValue::real(12.7), SQLValue::integer(1),
           SQLValue::text("x"));
    insert("2024-06-03", calendar.startOfDay(june(3)), SQLValue::text("x"), SQLValue::real(1.9),
           SQLValue::text("inf"));
    insert("2024-06-04", calendar.startOfDay(june(4)), SQLValue::real(-7.9),
           SQLValue::text("99999999999999999999"), SQLValue::integer(5));
    insert("2024-06-05", calendar.startOfDay(june(5)), SQLValue::real(1e30), SQLValue::integer(1),
           SQLValue::real(-3));
    database->execute(
        "INSERT INTO sessions (id, started_at, ended_at, active_seconds, net_word_change)"
        " VALUES ('s1', ?, ?, 600, 'x'), ('s2', ?, ?, '120', 12.7), ('s3', ?, ?, 60, '120');",
        {SQLValue::date(june(1, 9)), SQLValue::date(june(1, 10)), SQLValue::date(june(2, 9)),
         SQLValue::date(june(2, 10)), SQLValue::date(june(3, 9)), SQLValue::date(june(3, 9))});
    clock->set(june(5, 20));
    for (const auto kind : {StreakThresholdKind::anyWriting, StreakThresholdKind::words100}) {
        SCOPED_TRACE(static_cast<int>(kind));
        settings.streakThresholdKind = kind;
        StatisticsService statistics = service();
        const StatisticsReference reference(database, settings, calendar, clock->now());
        EXPECT_EQ(statistics.lifetimeStatistics(), reference.lifetime());
        EXPECT_EQ(statistics.streakStatistics(), reference.streak());
        EXPECT_EQ(statistics.streakHistory(), reference.history());
        EXPECT_EQ(statistics.weeklyStatistics(june(3)),
                  reference.period(calendar.startOfWeek(june(3)),
                                   calendar.addingDays(7, calendar.startOfWeek(june(3)))));
    }
}

TEST_F(StatisticsServiceTest, SumsSaturateInsteadOfWrapping) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    day(june(1), kMax);
    day(june(2), kMax);
    day(june(3), 5);
    StatisticsService statistics = service();
    EXPECT_EQ(statistics.lifetimeStatistics().lifetimeNetWords, kMax);
    EXPECT_EQ(statistics.weeklyStatistics(june(3)).netWords, kMax);
    day(june(1), std::numeric_limits<std::int64_t>::min());
    day(june(2), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(statistics.lifetimeStatistics().lifetimeNetWords,
              std::numeric_limits<std::int64_t>::min());
}

TEST_F(StatisticsServiceTest, NothingIsCachedBetweenCalls) {
    clock->set(june(3, 20));
    StatisticsService statistics = service();
    day(june(2), 100);
    const LifetimeStatistics lifetimeBefore = statistics.lifetimeStatistics();
    const StreakStatistics streakBefore = statistics.streakStatistics();
    const auto daysBefore = statistics.dailyStatistics(june(1), june(3));

    session("new", june(3, 9), june(3, 10), 900, 250);
    statistics.rebuildDailyAggregate(june(3));

    EXPECT_EQ(statistics.lifetimeStatistics().totalSessions, lifetimeBefore.totalSessions + 1);
    EXPECT_EQ(statistics.lifetimeStatistics().lifetimeNetWords, 350);
    EXPECT_EQ(statistics.streakStatistics().currentStreak, streakBefore.currentStreak + 1);
    EXPECT_NE(statistics.dailyStatistics(june(1), june(3)), daysBefore);
}

TEST_F(StatisticsServiceTest, DayRebuildEqualsTheFullRebuildForEveryDay) {
    // 23:50 on the 2nd to 01:10 on the 3rd, and a day whose only session started the day before.
    session("overnight", june(2, 23) + 50 * 60, june(3, 1) + 10 * 60, 4'800, 300);
    session("morning", june(3, 9), june(3, 10), 1'800, 200);
    session("late", june(4, 23), june(5, 2), 10'800, 100);
    StatisticsService statistics = service();
    EXPECT_EQ(statistics.rebuildDailyAggregates(), 4);
    const std::vector<DailyAggregate> full = DailyAggregateRepository(database).all();
    ASSERT_EQ(full.size(), 4U);
    for (const DailyAggregate& stored : full) {
        SCOPED_TRACE(stored.dayKey);
        EXPECT_EQ(statistics.rebuildDailyAggregate(stored.date + 3'600), stored);
        EXPECT_EQ(DailyAggregateRepository(database).find(stored.dayKey), stored);
    }
    // The day holding only the carried-over hours gets them, with no session or words.
    const DailyAggregate fifth = statistics.rebuildDailyAggregate(june(5));
    EXPECT_EQ(fifth.sessionCount, 0);
    EXPECT_GT(fifth.activeSeconds, 0);
}

TEST_F(StatisticsServiceTest, FullRebuildWithoutSessionsEmptiesTheTable) {
    fakes::CapturingLogSink::Scope logs;
    day(june(2), 100);
    EXPECT_EQ(service().rebuildDailyAggregates(), 0);
    EXPECT_TRUE(DailyAggregateRepository(database).all().empty());
    const auto entries = logs.sink().entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().category, "statistics");
    EXPECT_EQ(entries.back().message, "Rebuilt 0 daily aggregates");
}

TEST_F(StatisticsServiceTest, FailedReadsCountAsNoRowsAndAreLoggedAtABoundedRate) {
    fakes::CapturingLogSink::Scope logs;
    day(june(2), 100);
    session("a", june(2, 9), june(2, 10), 600, 100);
    auto failing = std::make_shared<FailingDatabase>(
        database, [](std::string_view sql) { return sql.find("FROM sessions") != sql.npos; });
    StatisticsService statistics(failing, clock, calendar, settings);

    EXPECT_EQ(statistics.rebuildDailyAggregates(), 0);
    EXPECT_EQ(DailyAggregateRepository(database).all().size(), 1U);  // nothing replaced
    const DailyAggregate unchanged = DailyAggregateRepository(database).all().front();
    EXPECT_EQ(statistics.rebuildDailyAggregate(june(2)).sessionCount, 0);
    EXPECT_EQ(DailyAggregateRepository(database).all().front(), unchanged);

    const LifetimeStatistics lifetime = statistics.lifetimeStatistics();
    EXPECT_EQ(lifetime.totalSessions, 0);
    EXPECT_EQ(lifetime.lifetimeNetWords, 100);
    const auto failuresLogged = [&] {
        std::size_t count = 0;
        for (const auto& entry : logs.sink().entries()) {
            count += entry.category == "statistics" && entry.level == LogLevel::error ? 1 : 0;
            // The operation and the case, never the store's message.
            EXPECT_EQ(entry.message.find("disk I/O"), std::string::npos) << entry.message;
        }
        return count;
    };
    const std::size_t first = failuresLogged();
    EXPECT_EQ(first, 1U);
    statistics.lifetimeStatistics();
    EXPECT_EQ(failuresLogged(), first);
    clock->advance(61);
    statistics.lifetimeStatistics();
    EXPECT_GT(failuresLogged(), first);
}

TEST_F(StatisticsServiceTest, SettingsAndFirstDataDate) {
    SettingsRepository(database).save([] {
        UserSettings stored = UserSettings::defaultSettings();
        stored.streakThresholdKind = StreakThresholdKind::words500;
        stored.weekStart = WeekStart::monday;
        return stored;
    }());
    StatisticsService loaded(database, clock, calendar);
    EXPECT_EQ(loaded.settings().streakThresholdWords(), 500);
    EXPECT_EQ(loaded.calendar().firstWeekday(), 1);
    loaded.refreshSettings();
    EXPECT_EQ(loaded.calendar().firstWeekday(), 2);

    session("open", utc(2024, 2, 1), utc(2024, 2, 1), 0, 1);
    database->execute("UPDATE sessions SET ended_at = NULL;");
    EXPECT_EQ(loaded.firstDataDate(), std::nullopt);
    session("done", utc(2024, 3, 1, 14, 17, 42), utc(2024, 3, 1, 15), 60, 10);
    EXPECT_EQ(loaded.firstDataDate(), utc(2024, 3, 1, 14, 17, 42));
    day(utc(2024, 3, 3, 12), 10);
    EXPECT_EQ(loaded.firstDataDate(), calendar.startOfDay(utc(2024, 3, 3, 12)));
}

}  // namespace
}  // namespace lexmoor::testing
