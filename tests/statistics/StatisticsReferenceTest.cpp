#include <gtest/gtest.h>

#include <tuple>

#include "statistics/StatisticsReference.h"
#include "statistics/StatisticsServiceTestSupport.h"

namespace lexmoor::testing {
namespace {

// Three years of writing in New York, built by the full rebuild: both daylight-saving days
// with sessions across them, New Year's Eve into New Year, 29 February, open sessions, days
// of cutting, days with time but no words, and days with neither.
class SeededHistory {
  public:
    static std::shared_ptr<Database> database() {
        static const std::shared_ptr<Database> seeded = seed();
        return seeded;
    }

  private:
    static std::shared_ptr<Database> seed() {
        std::shared_ptr<Database> database = makeMigratedDatabase();
        const CalendarContext calendar = calendarIn("America/New_York");
        ProjectRepository projects(database);
        const auto project = [&](const char* id, ProjectStatus status, std::optional<Date> archived,
                                 std::int64_t words) {
            projects.insert(Project{.id = id,
                                    .title = id,
                                    .status = status,
                                    .currentWordCount = words,
                                    .createdAt = utc(2022, 1, 1),
                                    .archivedAt = archived});
        };
        project("p1", ProjectStatus::complete, utc(2023, 1, 1), 80'000);
        project("p2", ProjectStatus::published, std::nullopt, 52'000);
        project("p3", ProjectStatus::drafting, std::nullopt, 12'345);

        SessionRepository sessions(database);
        std::uint64_t state = 20240229;
        const auto next = [&state](std::uint64_t bound) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            return static_cast<std::int64_t>((state >> 33) % bound);
        };
        int count = 0;
        const auto add = [&](Date start, std::optional<Date> end, double active,
                             std::optional<std::int64_t> net) {
            const char* projectIDs[] = {nullptr, "p1", "p2", "p3"};
            const char* projectID = projectIDs[next(4)];
            sessions.insert(Session{
                .id = "s" + std::to_string(++count),
                .projectID = projectID ? std::optional<std::string>(projectID) : std::nullopt,
                .startedAt = start,
                .endedAt = end,
                .activeSeconds = active,
                .focusSeconds = active * 1.25 + 0.1,
                .netWordChange = net,
                .activeRanges = {},
                .focusRanges = {}});
        };
        for (const Date day : calendar.days(utc(2022, 9, 1, 12), utc(2025, 9, 30, 12))) {
            const std::int64_t roll = next(100);
            if (roll < 22) {
                continue;  // a day off
            }
            const std::int64_t sessionCount = 1 + next(3);
            for (std::int64_t i = 0; i < sessionCount; ++i) {
                const Date start = day + 3'600.0 * static_cast<double>(7 + 4 * i + next(3)) +
                                   static_cast<double>(next(3'600));
                const double length = 600.0 + static_cast<double>(next(7'200));
                const std::int64_t kind = next(20);
                if (kind == 0) {
                    add(start, start + length, 0, std::nullopt);  // focus only
                } else if (kind == 1) {
                    add(start, start + length, 0.37 * length, 0);  // time, no words
                } else if (kind == 2) {
                    add(start, std::nullopt, 0.5 * length, 40);  // still open
                } else {
                    add(start, start + length, 0.61 * length + 0.3, next(1'100) - 200);
                }
            }
        }
        const auto overnight = [&](Date start, Date end) {
            add(start, end, 0.8 * (end - start), 333);
        };
        overnight(utc(2023, 3, 12, 3, 30), utc(2023, 3, 12, 8));     // across spring forward
        overnight(utc(2023, 11, 5, 3), utc(2023, 11, 5, 8));         // across fall back
        overnight(utc(2024, 1, 1, 4, 10), utc(2024, 1, 1, 6, 40));   // New Year's Eve
        overnight(utc(2024, 2, 29, 4, 30), utc(2024, 3, 1, 4, 30));  // all of 29 February
        overnight(utc(2024, 11, 3, 3), utc(2024, 11, 3, 9));
        for (int i = 0; i < 30; ++i) {
            const Date start = utc(2023, 1, 10) + 86'400.0 * 31 * i + 3'600 * 23;
            overnight(start, start + 3'600 * 3);
        }

        GoalRepository goals(database);
        const auto goal = [&](const char* id, GoalPeriod period, GoalMetric metric, double target,
                              std::optional<std::string> projectID, bool enabled, int order) {
            goals.insert(Goal{.id = id,
                              .projectID = std::move(projectID),
                              .period = period,
                              .metric = metric,
                              .target = target,
                              .startDate = utc(2023, 1, 1),
                              .enabled = enabled,
                              .createdAt = utc(2023, 1, order)});
        };
        goal("weekly-words", GoalPeriod::weekly, GoalMetric::words, 3'500, std::nullopt, true, 1);
        goal("daily-words", GoalPeriod::daily, GoalMetric::words, 500, std::nullopt, true, 2);
        goal("monthly-sessions", GoalPeriod::monthly, GoalMetric::sessions, 40, std::nullopt, true,
             3);
        goal("weekly-minutes", GoalPeriod::weekly, GoalMetric::activeMinutes, 300, "p3", true, 4);
        goal("daily-minutes", GoalPeriod::daily, GoalMetric::activeMinutes, 45, std::nullopt, true,
             5);
        goal("project-words", GoalPeriod::project, GoalMetric::words, 50'000, "p3", true, 6);
        goal("deadline-sessions", GoalPeriod::deadline, GoalMetric::sessions, 60'000, "p2", true,
             7);
        goal("disabled", GoalPeriod::daily, GoalMetric::words, 1, std::nullopt, false, 8);

        auto clock = std::make_shared<MutableDateProvider>(utc(2025, 10, 1));
        StatisticsService(database, clock, calendar, UserSettings::defaultSettings())
            .rebuildDailyAggregates();
        return database;
    }
};

enum class Schedule { everyDay, mondayToFriday, noneEnabled, weekdayEight };

std::vector<WritingSchedule> makeSchedule(Schedule schedule) {
    switch (schedule) {
        case Schedule::everyDay:
            return WritingSchedule::defaultWeek();
        case Schedule::mondayToFriday:
            return weekdaysEnabled(2, 6);
        case Schedule::noneEnabled:
            return weekdaysEnabled(0, 0);
        case Schedule::weekdayEight:
            return scheduleOf({{8, true}, {2, false}});
    }
    return {};
}

struct Threshold {
    StreakThresholdKind kind;
    std::int64_t custom;
};

using Parameters = std::tuple<int, Threshold, Schedule, Date>;

class StatisticsReferenceTest : public ::testing::TestWithParam<Parameters> {};

TEST_P(StatisticsReferenceTest, EveryFigureEqualsTheReference) {
    const auto& [firstWeekday, threshold, schedule, now] = GetParam();
    const std::shared_ptr<Database> database = SeededHistory::database();
    const CalendarContext calendar = calendarIn("America/New_York", firstWeekday);
    UserSettings settings = UserSettings::defaultSettings();
    settings.streakThresholdKind = threshold.kind;
    settings.streakCustomWords = threshold.custom;
    settings.writingSchedule = makeSchedule(schedule);
    auto clock = std::make_shared<MutableDateProvider>(now);
    StatisticsService service(database, clock, calendar, settings);
    const StatisticsReference reference(database, settings, calendar, now);

    EXPECT_EQ(service.streakStatistics(), reference.streak());
    const std::vector<StreakRun> runs = service.streakHistory();
    EXPECT_EQ(runs, reference.history());
    EXPECT_EQ(service.lifetimeStatistics(), reference.lifetime());
    EXPECT_EQ(service.goalProgress(), reference.goalProgress());

    const Date week = calendar.startOfWeek(now);
    EXPECT_EQ(service.weeklyStatistics(now), reference.period(week, calendar.addingDays(7, week)));
    const Date today = calendar.startOfDay(now);
    EXPECT_EQ(service.weeklyStatisticsStarting(now),
              reference.period(today, calendar.addingDays(7, today)));
    const Date month = calendar.startOfMonth(now);
    EXPECT_EQ(service.monthlyStatistics(now),
              reference.period(month, *calendar.dateByAdding(CalendarUnit::month, 1, month)));
    const Date year = *calendar.dateFromComponents(2024, 1, 1);
    EXPECT_EQ(service.yearlyStatistics(2024),
              reference.period(year, *calendar.dateByAdding(CalendarUnit::year, 1, year)));
    const Date from = calendar.addingDays(-45, now) + 3'600 * 3;
    EXPECT_EQ(service.periodStatistics(from, now), reference.period(from, now));
    EXPECT_EQ(service.dailyStatistics(calendar.addingDays(-70, now), calendar.addingDays(3, now)),
              reference.daily(calendar.addingDays(-70, now), calendar.addingDays(3, now)));
    EXPECT_EQ(service.dailyStatistics(now), reference.daily(now));

    // The history's own consistency: the open run is the current streak.
    if (!runs.empty() && runs.back().isCurrent) {
        EXPECT_EQ(runs.back().length, service.streakStatistics().currentStreak);
    }
}

INSTANTIATE_TEST_SUITE_P(
    NewYork, StatisticsReferenceTest,
    ::testing::Combine(::testing::Values(1, 2),
                       ::testing::Values(Threshold{StreakThresholdKind::anyWriting, 0},
                                         Threshold{StreakThresholdKind::words250, 0},
                                         Threshold{StreakThresholdKind::custom, -5}),
                       ::testing::Values(Schedule::everyDay, Schedule::mondayToFriday,
                                         Schedule::noneEnabled, Schedule::weekdayEight),
                       ::testing::Values(utc(2024, 3, 10, 16),  // spring-forward Sunday
                                         utc(2025, 1, 1, 15),   // New Year's Day
                                         utc(2024, 6, 9,
                                             2),  // Saturday evening in New York, Sunday in UTC
                                         utc(2024, 6, 10, 23),    // a Monday
                                         utc(2024, 11, 3, 5))));  // the fall-back night

}  // namespace
}  // namespace lexmoor::testing
