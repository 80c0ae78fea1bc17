#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "statistics/ChartSeriesTestSupport.h"

namespace lexmoor::testing {
namespace {

class ProjectStatisticsTest : public ChartSeriesFixture {
  protected:
    Date now() const { return clock->now(); }
    Date daysAgo(std::int64_t days) const { return calendar.addingDays(-days, now()); }

    static Session completed(std::string id, Date start, std::int64_t net) {
        return Session{.id = std::move(id),
                       .startedAt = start,
                       .endedAt = start + 1'800,
                       .activeSeconds = 1'200,
                       .netWordChange = net,
                       .activeRanges = {},
                       .focusRanges = {}};
    }
};

TEST_F(ProjectStatisticsTest, ThreePacesReachTheTargetInTheirDays) {
    const Project novel{.id = "p",
                        .title = "Novel",
                        .targetWordCount = 50'000,
                        .startingWordCount = 0,
                        .currentWordCount = 20'000,
                        .createdAt = daysAgo(200)};
    // 3,500 in the last 7 days, 9,000 in the last 30, the first session 99 days back.
    const std::vector<Session> sessions{completed("a", daysAgo(99), 1'000),
                                        completed("b", daysAgo(20), 5'500),
                                        completed("c", daysAgo(3), 3'500),
                                        Session{.id = "open",
                                                .startedAt = daysAgo(1),
                                                .netWordChange = 99'999,
                                                .activeRanges = {},
                                                .focusRanges = {}}};
    const ProjectStatistics statistics = service().projectStatistics(novel, sessions);

    struct Expected {
        const char* label;
        double wordsPerDay;
        std::int64_t days;
    };
    const Expected expected[] = {
        {"7-day pace", 500, 60}, {"30-day pace", 300, 100}, {"Project average", 200, 150}};
    ASSERT_EQ(statistics.projections.size(), 3U);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].label);
        const CompletionProjection& projection = statistics.projections[i];
        EXPECT_EQ(projection.label, expected[i].label);
        EXPECT_EQ(projection.wordsPerDay, expected[i].wordsPerDay);
        EXPECT_EQ(projection.daysRemaining, expected[i].days);
        EXPECT_EQ(projection.projectedDate, calendar.addingDays(expected[i].days, now()));
        EXPECT_TRUE(projection.isSufficient);
    }
    EXPECT_EQ(statistics.netWords, 10'000);
    EXPECT_EQ(statistics.sessionCount, 3);
    EXPECT_EQ(statistics.writingDays, 3);
    EXPECT_EQ(statistics.averageWordsPerSession, 10'000.0 / 3);
    EXPECT_EQ(statistics.lastActivity, daysAgo(3) + 1'800);
    EXPECT_EQ(statistics.wordsRemaining(), 30'000);
    EXPECT_EQ(statistics.progress(), 0.4);
}

TEST_F(ProjectStatisticsTest, DaysAreRoundedUp) {
    // 300 words on its only day: 1,000 remaining takes 4 days, not 3.
    const Project project{
        .id = "p", .targetWordCount = 1'300, .currentWordCount = 300, .createdAt = now()};
    const ProjectStatistics statistics = service().projectStatistics(project, {});
    ASSERT_EQ(statistics.projections.size(), 3U);
    EXPECT_EQ(statistics.projections[2].wordsPerDay, 300);
    EXPECT_EQ(statistics.projections[2].daysRemaining, 4);
    EXPECT_FALSE(statistics.projections[0].isSufficient);
    EXPECT_EQ(statistics.projections[0].wordsPerDay, 0);
}

TEST_F(ProjectStatisticsTest, TheSevenDayWindowIncludesItsFirstSecond) {
    const Project project{.id = "p", .targetWordCount = 10'000, .createdAt = daysAgo(50)};
    const Date bound = daysAgo(7);
    EXPECT_EQ(service()
                  .projectStatistics(project, {completed("s", bound, 700)})
                  .projections[0]
                  .wordsPerDay,
              100);
    EXPECT_EQ(service()
                  .projectStatistics(project, {completed("s", bound - 1, 700)})
                  .projections[0]
                  .wordsPerDay,
              0);
    // A start in the future is outside too.
    EXPECT_EQ(service()
                  .projectStatistics(project, {completed("s", now() + 1, 700)})
                  .projections[0]
                  .wordsPerDay,
              0);
}

TEST_F(ProjectStatisticsTest, AReachedTargetKeepsItsPacesWithoutDates) {
    const Project project{
        .id = "p", .targetWordCount = 1'000, .currentWordCount = 1'200, .createdAt = daysAgo(2)};
    const ProjectStatistics statistics =
        service().projectStatistics(project, {completed("s", daysAgo(1), 700)});
    ASSERT_EQ(statistics.projections.size(), 3U);
    for (const CompletionProjection& projection : statistics.projections) {
        SCOPED_TRACE(projection.label);
        EXPECT_FALSE(projection.isSufficient);
        EXPECT_FALSE(projection.projectedDate);
        EXPECT_FALSE(projection.daysRemaining);
        EXPECT_GT(projection.wordsPerDay, 0);
    }
    EXPECT_EQ(statistics.wordsRemaining(), 0);
    EXPECT_EQ(statistics.progress(), 1.0);

    Project zeroTarget = project;
    zeroTarget.targetWordCount = 0;
    const ProjectStatistics zero = service().projectStatistics(zeroTarget, {});
    EXPECT_FALSE(zero.progress());
    EXPECT_EQ(zero.wordsRemaining(), 0);

    Project noTarget = project;
    noTarget.targetWordCount.reset();
    const ProjectStatistics none = service().projectStatistics(noTarget, {});
    EXPECT_TRUE(none.projections.empty());
    EXPECT_FALSE(none.wordsRemaining());
}

TEST_F(ProjectStatisticsTest, FarTargetsGetTheirTrueDateOrNone) {
    // 49,999 words left at one word a week: 349,993 days, in the 30th century.
    const Project slow{.id = "p",
                       .targetWordCount = 50'000,
                       .startingWordCount = 1,
                       .currentWordCount = 1,
                       .createdAt = daysAgo(40)};
    const ProjectStatistics statistics =
        service().projectStatistics(slow, {completed("s", daysAgo(2), 1)});
    const CompletionProjection& week = statistics.projections[0];
    EXPECT_EQ(week.daysRemaining, 349'993);
    ASSERT_TRUE(week.projectedDate);
    EXPECT_EQ(*week.projectedDate, *calendar.dateByAdding(CalendarUnit::day, 349'993, now()));
    EXPECT_EQ(calendar.dateComponents(*week.projectedDate)->year, 2982);

    // Beyond what the calendar can form: no date, never today's.
    Project endless = slow;
    endless.targetWordCount = std::numeric_limits<std::int64_t>::max();
    const ProjectStatistics far =
        service().projectStatistics(endless, {completed("s", daysAgo(2), 1)});
    for (const CompletionProjection& projection : far.projections) {
        SCOPED_TRACE(projection.label);
        if (!projection.isSufficient) {
            continue;
        }
        EXPECT_FALSE(projection.projectedDate);
        EXPECT_GT(*projection.daysRemaining, std::int64_t{1} << 40);
    }
    EXPECT_TRUE(far.projections[0].isSufficient);
}

TEST_F(ProjectStatisticsTest, ProjectAverageWithoutSessionsCountsFromCreation) {
    const Project project{
        .id = "p", .targetWordCount = 10'000, .currentWordCount = 5'000, .createdAt = daysAgo(9)};
    EXPECT_EQ(service().projectStatistics(project, {}).projections[2].wordsPerDay, 500);
    Project shrunk = project;
    shrunk.startingWordCount = 6'000;
    EXPECT_FALSE(service().projectStatistics(shrunk, {}).projections[2].isSufficient);
}

TEST_F(ProjectStatisticsTest, ByIdentifierReadsTheStoreAndThrowsForAnUnknownOne) {
    project(Project{.id = "p", .title = "Novel", .currentWordCount = 600, .createdAt = daysAgo(3)});
    session("s1", daysAgo(1), daysAgo(1) + 1'800, 1'800, 600, "p");
    const ProjectStatistics statistics = service().projectStatistics("p");
    EXPECT_EQ(statistics.netWords, 600);
    EXPECT_EQ(statistics.wordsPerHour(), 1'200);

    try {
        service().projectStatistics("missing");
        ADD_FAILURE() << "no error";
    } catch (const LexmoorError& error) {
        EXPECT_EQ(error.errorCase(), LexmoorError::Case::notFound);
        EXPECT_EQ(error.message(), "Project missing");
    }
}

TEST_F(ProjectStatisticsTest, AFailedSessionReadCountsAsNoSessionsButAFailedLookupThrows) {
    project(Project{.id = "p", .title = "Novel", .currentWordCount = 600, .createdAt = daysAgo(3)});
    session("s1", daysAgo(1), daysAgo(1) + 1'800, 1'800, 600, "p");
    const auto failing = [&](const char* table) {
        return StatisticsService(
            std::make_shared<FailingDatabase>(
                database,
                [table](std::string_view sql) { return sql.find(table) != std::string::npos; }),
            clock, calendar, settings);
    };
    const ProjectStatistics statistics = failing("FROM sessions").projectStatistics("p");
    EXPECT_EQ(statistics.sessionCount, 0);
    EXPECT_EQ(statistics.project.currentWordCount, 600);
    EXPECT_THROW(failing("FROM projects").projectStatistics("p"), LexmoorError);
}

TEST_F(ProjectStatisticsTest, CodingRoundTripsAndLeavesOutAbsentValues) {
    const Project project{.id = "p", .title = "Novel", .targetWordCount = 900, .createdAt = now()};
    const ProjectStatistics statistics = service().projectStatistics(project, {});
    const std::string text = json::encodeText(statistics);
    EXPECT_EQ(text.find("lastActivity"), std::string::npos);
    EXPECT_EQ(text.find("projectedDate"), std::string::npos);
    EXPECT_EQ(json::decodeText<ProjectStatistics>(text), statistics);
    EXPECT_EQ(std::hash<ProjectStatistics>{}(json::decodeText<ProjectStatistics>(text)),
              std::hash<ProjectStatistics>{}(statistics));
}

}  // namespace
}  // namespace lexmoor::testing
