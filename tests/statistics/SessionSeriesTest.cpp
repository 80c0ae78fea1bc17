#include <gtest/gtest.h>

#include "fakes/RecordingDatabase.h"
#include "statistics/ChartSeriesTestSupport.h"
#include "statistics/DateIdentifier.h"

namespace lexmoor::testing {
namespace {

class SessionSeriesTest : public ChartSeriesFixture {
  protected:
    const Date start = local(2024, 6, 4, 9);
    const Date end = start + 1'800;

    // 600 active seconds over samples of 1,000, 1,600, 1,500 and 2,100 characters, the first
    // at the exact start and the last at the exact end, with samples that must not count.
    void typedSession() const {
        document("d", "Chapter");
        document("other", "Notes");
        add({.id = "s",
             .start = start,
             .end = end,
             .activeSeconds = 600,
             .net = 240,
             .documentID = "d",
             .type = SessionType::drafting});
        sample("d", start - 1, 0);
        sample("d", start, 1'000);
        sample("d", start + 300, 1'600);
        sample("d", start + 600, std::nullopt);
        sample("d", start + 900, 1'500);
        sample("other", start + 901, 90'000);
        sample("d", end, 2'100);
        sample("d", end + 1, 9'000);
    }

    Session stored(const std::string& id) const { return *SessionRepository(database).find(id); }
};

TEST_F(SessionSeriesTest, PaceCountsOnlyRisesInsideTheSessionsTime) {
    typedSession();
    StatisticsService statistics = service();
    EXPECT_EQ(statistics.typingPace(stored("s")), 24);
    const auto points = statistics.sessionPoints(SessionFilter{});
    ASSERT_EQ(points.size(), 1U);
    EXPECT_EQ(points[0], (SessionPoint{.id = "s",
                                       .date = start,
                                       .activeMinutes = 10,
                                       .netWords = 240,
                                       .pace = 24,
                                       .sessionType = SessionType::drafting}));
    EXPECT_EQ(statistics.paceHistory(start, start + 1),
              (std::vector<PacePoint>{{.date = start, .pace = 24}}));
}

TEST_F(SessionSeriesTest, NoPaceWithoutTwoRisingSamplesDocumentOrTime) {
    struct Case {
        const char* name;
        std::vector<std::optional<std::int64_t>> counts;
        double activeSeconds;
        bool withDocument;
    };
    const Case cases[] = {{"one sample", {1'000}, 600, true},
                          {"only falling", {1'000, 900}, 600, true},
                          {"no active time", {1'000, 2'000}, 0, true},
                          {"no document", {1'000, 2'000}, 600, false},
                          {"counts missing", {std::nullopt, 2'000}, 600, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        database = makeMigratedDatabase();
        document("d", "Chapter");
        add({.id = "s",
             .start = start,
             .end = end,
             .activeSeconds = c.activeSeconds,
             .documentID = c.withDocument ? std::optional<std::string>("d") : std::nullopt});
        double offset = 0;
        for (const auto& count : c.counts) {
            sample("d", start + (offset += 60), count);
        }
        StatisticsService statistics = service();
        EXPECT_FALSE(statistics.typingPace(stored("s")));
        const auto points = statistics.sessionPoints(SessionFilter{});
        ASSERT_EQ(points.size(), 1U);
        EXPECT_FALSE(points[0].pace);
        EXPECT_EQ(points[0].netWords, 0);
        EXPECT_TRUE(statistics.paceHistory(start, end).empty());
    }
}

TEST_F(SessionSeriesTest, AnOpenSessionsTimeEndsNow) {
    document("d", "Chapter");
    add({.id = "open", .start = start, .activeSeconds = 60, .documentID = "d"});
    sample("d", start + 10, 100);
    sample("d", start + 20, 150);
    sample("d", start + 4'000, 400);
    clock->set(start + 30);
    EXPECT_EQ(service().typingPace(stored("open")), 10);
    EXPECT_EQ(service().sessionPoints(SessionFilter{}).front().pace, 10);
    clock->set(start + 4'000);
    EXPECT_EQ(service().typingPace(stored("open")), 60);
    EXPECT_EQ(service().paceHistory(start, start + 1).front().pace, 60);
}

// A chart whose range ends inside a session still shows the pace of the whole session.
TEST_F(SessionSeriesTest, ASessionCrossingTheRangesEndHasOnePaceEverywhere) {
    typedSession();
    const Date rangeEnd = start + 450;
    StatisticsService statistics = service();
    const auto points =
        statistics.sessionPoints(SessionFilter{.startDate = start - 60, .endDate = rangeEnd});
    ASSERT_EQ(points.size(), 1U);
    EXPECT_EQ(points[0].pace, 24);
    EXPECT_EQ(statistics.paceHistory(start - 60, rangeEnd),
              (std::vector<PacePoint>{{.date = start, .pace = 24}}));
    EXPECT_EQ(statistics.typingPace(stored("s")), 24);
}

TEST_F(SessionSeriesTest, PacePointsRunOldestFirstAndShareIdsOfOneStart) {
    document("d", "Chapter");
    for (const char* id : {"x", "y"}) {
        add({.id = id, .start = start, .end = end, .activeSeconds = 60, .documentID = "d"});
    }
    add({.id = "earlier",
         .start = start - 7'200,
         .end = start - 3'600,
         .activeSeconds = 60,
         .documentID = "d"});
    sample("d", start - 7'000, 0);
    sample("d", start - 6'000, 50);
    sample("d", start + 10, 100);
    sample("d", start + 20, 200);
    const auto history = service().paceHistory(start - 86'400, start + 86'400);
    ASSERT_EQ(history.size(), 3U);
    EXPECT_EQ(history[0], (PacePoint{.date = start - 7'200, .pace = 10}));
    EXPECT_EQ(history[1].id(), history[2].id());
    EXPECT_EQ(history[1].pace, 20);
    EXPECT_TRUE(service().paceHistory(start, start - 1).empty());
}

TEST_F(SessionSeriesTest, IdentifiersAreFixedNotationWithAPoint) {
    EXPECT_EQ(dateIdentifier(Date(86'400)), "86400.0");
    EXPECT_EQ(dateIdentifier(Date(86'401.5)), "86401.5");
    EXPECT_EQ(dateIdentifier(Date(1'728'000'000)), "1728000000.0");
    EXPECT_EQ(dateIdentifier(Date(0.1)), "0.1");
    EXPECT_EQ(dateIdentifier(Date(-3'600)), "-3600.0");
    EXPECT_EQ((PacePoint{.date = Date(1.5), .pace = 3}).id(), "1.5");
}

TEST_F(SessionSeriesTest, SamplesAreReadOnceAndOnlyInsideTheSessions) {
    // 300,000 samples a second apart, and three sessions covering 100 seconds of them.
    document("d", "Chapter");
    database->execute(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299999)"
        " INSERT INTO word_count_snapshots (id, timestamp, document_id, word_count,"
        " character_count) SELECT 'w' || i, ?1 + i, 'd', i, i * 3 FROM n;",
        {SQLValue::date(start)});
    for (int i = 0; i < 3; ++i) {
        const Date sessionStart = start + 100'000.0 * i;
        add({.id = "s" + std::to_string(i),
             .start = sessionStart,
             .end = sessionStart + (i == 2 ? 40 : 29),
             .activeSeconds = 60,
             .documentID = "d"});
    }
    auto recording = std::make_shared<fakes::RecordingDatabase>(database);
    StatisticsService statistics(recording, clock, calendar, settings);
    const auto points = statistics.sessionPoints(SessionFilter{.startDate = start});
    ASSERT_EQ(points.size(), 3U);
    EXPECT_EQ(points[0].pace, 24);  // 120 characters typed in one active minute
    ASSERT_EQ(recording->statements().size(), 2U);

    const fakes::RecordingDatabase::Statement& samples = recording->statements()[1];
    EXPECT_EQ(database->query(samples.sql, samples.parameters).size(), 30U + 30U + 41U);
    std::string plan;
    for (const std::string& detail : queryPlan(*database, samples)) {
        plan += detail + "\n";
    }
    EXPECT_NE(plan.find("USING INDEX idx_snapshots_document_time (document_id=? AND timestamp>? "
                        "AND timestamp<?)"),
              std::string::npos)
        << plan;
    EXPECT_EQ(plan.find("SCAN w"), std::string::npos) << plan;
    // The rows come in session and time order from the indexes, never sorted afterwards.
    EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << plan;
}

}  // namespace
}  // namespace lexmoor::testing
