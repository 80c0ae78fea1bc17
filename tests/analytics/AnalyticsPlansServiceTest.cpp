#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "analytics/AnalyticsService.h"
#include "analytics/AnalyticsServiceTestSupport.h"
#include "analytics/ProjectSeries.h"
#include "fakes/RecordingDatabase.h"
#include "statistics/DeadlinePlanner.h"
#include "store/ProjectRepository.h"
#include "store/SettingsRepository.h"

namespace lexmoor {
namespace {

using testing::AnalyticsFixture;
using testing::FailingDatabase;
using testing::utc;

class AnalyticsPlansTest : public AnalyticsFixture {
  protected:
    Project project(std::string id, std::string title = "Novel") const {
        Project record{.id = std::move(id),
                       .title = std::move(title),
                       .targetWordCount = 50'000,
                       .currentWordCount = 10'000,
                       .deadline = utc(2025, 6, 1, 12),
                       .createdAt = utc(2024, 1, 1)};
        ProjectRepository(database).insert(record);
        return record;
    }

    void projectSession(std::string id, std::string projectID, Date start, double minutes,
                        std::optional<std::int64_t> net, SessionType type = SessionType::drafting,
                        double active = 600) const {
        SessionRepository(database).insert(Session{.id = std::move(id),
                                                   .projectID = std::move(projectID),
                                                   .startedAt = start,
                                                   .endedAt = start + minutes * 60,
                                                   .activeSeconds = active,
                                                   .netWordChange = net,
                                                   .sessionType = type,
                                                   .activeRanges = {},
                                                   .focusRanges = {}});
    }
};

TEST_F(AnalyticsPlansTest, GoalPerformanceJudgesThePastDaysByTheNewestGoal) {
    calendar = testing::calendarIn("America/New_York");
    clock->set(utc(2025, 3, 4, 17));
    goal("old", GoalPeriod::daily, GoalMetric::words, 300, utc(2025, 2, 1));
    goal("G1", GoalPeriod::daily, GoalMetric::words, 500, utc(2025, 2, 2));
    goal("week", GoalPeriod::weekly, GoalMetric::words, 500, utc(2025, 2, 3));
    GoalRepository(database).insert(Goal{.id = "off",
                                         .period = GoalPeriod::daily,
                                         .target = 10,
                                         .startDate = utc(2025, 2, 1),
                                         .enabled = false,
                                         .createdAt = utc(2025, 2, 5)});
    session("first", utc(2025, 3, 1, 15), utc(2025, 3, 1, 16), 600, 600);
    day(utc(2025, 3, 1, 15), 600);
    day(utc(2025, 3, 2, 15), 250);
    day(utc(2025, 3, 3, 15), 0);
    day(utc(2025, 3, 4, 15), 9'000);  // today: never reported

    const auto history = analytics().goalPerformance(GoalPeriod::daily);
    ASSERT_EQ(history.results.size(), 3u);
    EXPECT_EQ(history.results[0].id, "G1-1740805200.0");
    EXPECT_EQ(history.results[0].label, "Mar 1");
    EXPECT_EQ(history.results[0].target, 500);
    EXPECT_EQ(history.results.back().end, utc(2025, 3, 4, 5));
    EXPECT_EQ(history.met, 1);
    EXPECT_EQ(history.missed, 2);
    EXPECT_EQ(history.averageAttainment, 170.0 / 3);

    // The week of 23 February is whole; the week in progress is never reported.
    const auto weekly = analytics().goalPerformance(GoalPeriod::weekly);
    ASSERT_EQ(weekly.results.size(), 1u);
    EXPECT_EQ(weekly.results[0].label, "Week of Feb 23");
    EXPECT_EQ(weekly.results[0].end, calendar.startOfWeek(clock->now()));
    EXPECT_EQ(weekly.results[0].actual, 600);
    const auto none = analytics().goalPerformance(GoalPeriod::monthly);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(none.metric, GoalMetric::words);
}

TEST_F(AnalyticsPlansTest, ProjectGoalsGiveAnEmptyHistoryWithTheirMetric) {
    GoalRepository(database).insert(Goal{.id = "P",
                                         .period = GoalPeriod::project,
                                         .metric = GoalMetric::sessions,
                                         .target = 10,
                                         .startDate = utc(2024, 1, 1),
                                         .enabled = true,
                                         .createdAt = utc(2024, 1, 1)});
    session("s", utc(2024, 2, 1), utc(2024, 2, 1, 1), 600, 10);
    const auto history = analytics().goalPerformance(GoalPeriod::project);
    EXPECT_TRUE(history.isEmpty());
    EXPECT_EQ(history.metric, GoalMetric::sessions);
    EXPECT_EQ(history.period, GoalPeriod::project);
}

TEST_F(AnalyticsPlansTest, ALongDailyHistoryKeepsItsNewestThreeThousandDays) {
    const Date today = calendar.startOfDay(clock->now());
    session("old", calendar.addingDays(-3'200, today) + 3600,
            calendar.addingDays(-3'200, today) + 7200, 600, 10);
    goal("G", GoalPeriod::daily, GoalMetric::words, 100, calendar.addingDays(-4'000, today));
    const auto history = analytics().goalPerformance(GoalPeriod::daily);
    ASSERT_EQ(history.results.size(), 3'000u);
    EXPECT_EQ(history.results.back().end, today);
    EXPECT_EQ(history.results.front().start, calendar.addingDays(-3'000, today));
}

TEST_F(AnalyticsPlansTest, RecentPaceCountsCalendarDaysBack) {
    calendar = testing::calendarIn("America/New_York");
    const Date now = utc(2025, 3, 12, 16);  // noon EDT
    const Project novel = project("P");
    // Noon EST a week earlier is exactly seven calendar days back.
    projectSession("recent", "P", utc(2025, 3, 5, 17), 30, 700);
    EXPECT_EQ(analytics().deadlinePlan(novel, now)->currentPace, 100);

    database->execute("DELETE FROM sessions;");
    projectSession("earlier", "P", utc(2025, 3, 5, 16, 30), 30, 1'400);
    // Not recent: the lifetime average over the 8 calendar days from 5 to 12 March.
    EXPECT_EQ(analytics().deadlinePlan(novel, now)->currentPace, 175);

    EXPECT_EQ(analytics().deadlinePlan(Project{.id = "P"}, now), std::nullopt);
}

TEST_F(AnalyticsPlansTest, OnlyEnabledScheduleDaysReachThePlanner) {
    const Project novel = project("P");
    clock->set(utc(2025, 3, 12, 16));
    settings.writingSchedule = testing::scheduleOf({{2, true}, {3, false}, {6, true}});
    SettingsRepository(database).save(settings);
    projectSession("s", "P", utc(2025, 3, 10, 16), 30, 700);
    EXPECT_EQ(analytics().deadlinePlan(novel),
              DeadlinePlanner::plan(novel, 100, {2, 6}, calendar, clock->now()));
}

TEST_F(AnalyticsPlansTest, VelocityReadsTheProjectsCompletedSessionsInTheRange) {
    project("P");
    project("Q");
    const Date monday = utc(2024, 3, 4, 15);
    projectSession("a", "P", monday, 30, 300);
    projectSession("b", "P", monday + 2 * 86'400, 30, 200);
    projectSession("c", "Q", monday + 86'400, 30, 999);
    SessionRepository(database).insert(Session{.id = "open",
                                               .projectID = "P",
                                               .startedAt = monday + 86'400,
                                               .netWordChange = 50,
                                               .activeRanges = {},
                                               .focusRanges = {}});
    const AnalyticsService service = analytics();
    const auto all = service.projectVelocity("P", VelocityGranularity::daily, std::nullopt);
    ASSERT_EQ(all.points.size(), 3u);
    EXPECT_EQ(all.points[1].words, 0);
    EXPECT_EQ(all.points[2].words, 200);

    const auto ranged = service.projectVelocity("P", VelocityGranularity::daily,
                                                DateInterval{monday, monday + 2 * 86'400});
    ASSERT_EQ(ranged.points.size(), 1u);
    EXPECT_EQ(ranged.points[0].words, 300);
    EXPECT_TRUE(
        service.projectVelocity("none", VelocityGranularity::weekly, std::nullopt).points.empty());
}

TEST_F(AnalyticsPlansTest, EffortByPhaseInTheGivenOrder) {
    Project archived = project("P", "Archived novel");
    archived.archivedAt = utc(2024, 5, 1);
    ProjectRepository(database).update(archived);
    project("Q", "Quiet");
    project("R", "Gone");
    projectSession("d", "P", utc(2024, 3, 1, 10), 60, 10, SessionType::drafting, 3'600);
    projectSession("e", "P", utc(2024, 3, 2, 10), 60, 10, SessionType::editing, 1'200);
    projectSession("z", "Q", utc(2024, 3, 2, 10), 60, 10, SessionType::editing, 0);
    projectSession("g", "R", utc(2024, 3, 3, 10), 60, 10, SessionType::research, 60);
    database->execute("PRAGMA foreign_keys = OFF;");
    database->execute("DELETE FROM projects WHERE id = 'R';");
    database->execute("PRAGMA foreign_keys = ON;");

    auto recorder = std::make_shared<fakes::RecordingDatabase>(database);
    const AnalyticsService service = analyticsOver(recorder);
    const auto effort = service.effortByPhase({"Q", "P", "R", "P", "missing"}, std::nullopt);
    ASSERT_EQ(effort.size(), 3u);
    EXPECT_EQ(effort[0].projectName, "Archived novel");
    EXPECT_EQ(effort[0].slices.size(), 2u);
    EXPECT_EQ(effort[0].slices[0].fraction, 0.75);
    EXPECT_EQ(effort[1].projectName, "Project");
    EXPECT_EQ(effort[2], effort[0]);
    EXPECT_EQ(recorder->statements().size(), 2u);

    const auto ranged =
        service.effortByPhase({"P"}, DateInterval{utc(2024, 3, 2, 10), utc(2024, 3, 3)});
    ASSERT_EQ(ranged.size(), 1u);
    EXPECT_EQ(ranged[0].totalActiveSeconds, 1'200);
    EXPECT_TRUE(service.effortByPhase({}, std::nullopt).empty());
    EXPECT_EQ(recorder->statements().size(), 4u);
}

TEST_F(AnalyticsPlansTest, AFailingStoreGivesEmptyPlans) {
    const Project novel = project("P");
    goal("G", GoalPeriod::daily, GoalMetric::words, 100, utc(2024, 1, 1));
    projectSession("s", "P", utc(2024, 6, 1), 30, 700);
    const auto failing =
        std::make_shared<FailingDatabase>(database, [](std::string_view) { return true; });
    const AnalyticsService service = analyticsOver(failing);
    EXPECT_TRUE(service.goalPerformance(GoalPeriod::daily).isEmpty());
    EXPECT_TRUE(
        service.projectVelocity("P", VelocityGranularity::daily, std::nullopt).points.empty());
    EXPECT_TRUE(service.effortByPhase({"P"}, std::nullopt).empty());
    const auto plan = service.deadlinePlan(novel, clock->now());
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->currentPace, 0);
}

__extension__ typedef __int128 WideInteger;

std::int64_t clamped(WideInteger value) {
    if (value > std::numeric_limits<std::int64_t>::max()) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (value < std::numeric_limits<std::int64_t>::min()) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(value);
}

TEST_F(AnalyticsPlansTest, SqlFiguresEqualTheListAlgorithmsOnARandomStore) {
    const std::vector<std::string> ids{"P1", "P2", "P3"};
    std::vector<Project> projects;
    for (const auto& id : ids) {
        projects.push_back(project(id, "Title " + id));
    }
    std::mt19937_64 random(7);
    const auto uniform = [&](std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random);
    };
    const Date now = utc(2024, 6, 7, 16);
    const char* types[] = {"drafting", "editing", "planning", "unknown", "bogus"};
    for (int i = 0; i < 300; ++i) {
        const double start =
            utc(2024, 5, 1).secondsSince1970() + static_cast<double>(uniform(0, 40 * 86'400));
        SQLValue end = SQLValue::real(start + static_cast<double>(uniform(0, 7200)));
        SQLValue net = SQLValue::integer(uniform(-500, 3000));
        switch (uniform(0, 11)) {
            case 0:
                end = SQLValue::null();
                break;
            case 1:
                end = SQLValue::text("1717000000x");
                break;
            case 2:
                net = SQLValue::null();
                break;
            case 3:
                net = SQLValue::text("lots");
                break;
            case 4:
                net = SQLValue::real(static_cast<double>(uniform(-900, 900)) + 0.5);
                break;
            case 5:
                net = SQLValue::integer(std::numeric_limits<std::int64_t>::max() - uniform(0, 5));
                break;
            case 6:
                net = SQLValue::text("+42");
                break;
            default:
                break;
        }
        SQLValue active = SQLValue::real(static_cast<double>(uniform(0, 5000)) + 0.1);
        if (uniform(0, 20) == 0) {
            active = SQLValue::text("long");
        }
        database->execute(
            "INSERT INTO sessions (id, project_id, started_at, ended_at, active_seconds,"
            " net_word_change, session_type) VALUES (?, ?, ?, ?, ?, ?, ?);",
            {SQLValue::text("s" + std::to_string(i)),
             SQLValue::text(ids[static_cast<std::size_t>(uniform(0, 2))]),
             uniform(0, 4) == 0 ? SQLValue::real(utc(2024, 5, 20).secondsSince1970())
                                : SQLValue::real(start),
             std::move(end), std::move(active), std::move(net),
             SQLValue::text(types[uniform(0, 4)])});
    }
    const AnalyticsService service = analytics();
    std::unordered_map<std::string, std::string> titles;
    for (const Project& record : ProjectRepository(database).all(true)) {
        titles.emplace(record.id, record.title);
    }
    const std::optional<DateInterval> range = DateInterval{utc(2024, 5, 10), utc(2024, 6, 1)};
    for (const Project& record : projects) {
        SCOPED_TRACE(record.id);
        std::vector<Session> completed;
        for (const Session& session : SessionRepository(database).sessionsForProject(record.id)) {
            if (session.endedAt) {
                completed.push_back(session);
            }
        }
        ASSERT_GT(completed.size(), 20u);

        const Date cutoff = ProjectSeries::recentCutoff(calendar, now);
        WideInteger total = 0;
        WideInteger recent = 0;
        std::optional<Date> earliest;
        for (const Session& session : completed) {
            const auto net = session.netWordChange.value_or(0);
            total += net;
            if (session.startedAt >= cutoff && session.startedAt <= now) {
                recent += net;
            }
            if (!earliest || session.startedAt < *earliest) {
                earliest = session.startedAt;
            }
        }
        const ProjectSeries::PaceFigures figures{
            .sessionCount = static_cast<std::int64_t>(completed.size()),
            .totalNet = clamped(total),
            .recentNet = clamped(recent),
            .earliestStart = earliest};
        std::set<std::int64_t> weekdays;
        for (const auto& entry : settings.writingSchedule) {
            if (entry.enabled) {
                weekdays.insert(entry.weekday);
            }
        }
        EXPECT_EQ(service.deadlinePlan(record, now),
                  DeadlinePlanner::plan(record, ProjectSeries::pace(figures, calendar, now),
                                        weekdays, calendar, now));

        for (const auto& window : {std::optional<DateInterval>(), range}) {
            ProjectSeries::PhaseTotals totals;
            std::vector<ProjectSeries::VelocitySession> velocitySessions;
            for (const Session& session : completed) {
                if (!window ||
                    (session.startedAt >= window->start && session.startedAt < window->end)) {
                    totals.add(session.sessionType, session.activeSeconds);
                    velocitySessions.push_back({session.startedAt, session.netWordChange});
                }
            }
            const auto expected =
                ProjectSeries::phaseEffort(record.id, titles.at(record.id), totals);
            ASSERT_TRUE(expected);
            EXPECT_EQ(service.effortByPhase({record.id}, window),
                      std::vector<ProjectPhaseEffort>{*expected});
            for (const auto granularity :
                 {VelocityGranularity::daily, VelocityGranularity::weekly}) {
                EXPECT_EQ(
                    service.projectVelocity(record.id, granularity, window).points,
                    ProjectSeries::velocity(calendar, record.id, granularity, velocitySessions)
                        .points);
            }
        }
    }
}

}  // namespace
}  // namespace lexmoor
