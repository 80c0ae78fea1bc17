#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fakes/RecordingDatabase.h"
#include "statistics/ChartQueries.h"
#include "statistics/ChartSeriesTestSupport.h"
#include "store/WordCountSnapshotRepository.h"

namespace lexmoor::testing {
namespace {

// One service keeps the rises of ended sessions across reads while the store changes under
// it; after every change its paces must equal those of a service that reads everything afresh.
class KeptSessionRisesTest : public ChartSeriesFixture {
  protected:
    const Date start = local(2024, 6, 3, 9);

    void SetUp() override {
        document("d", "Chapter");
        document("e", "Notes");
        // Three ended sessions (two on one document) and one still running.
        add({.id = "a",
             .start = start,
             .end = start + 600,
             .activeSeconds = 300,
             .documentID = "d"});
        add({.id = "b",
             .start = start + 3'600,
             .end = start + 4'200,
             .activeSeconds = 600,
             .documentID = "d"});
        add({.id = "c",
             .start = start + 7'200,
             .end = start + 7'800,
             .activeSeconds = 120,
             .documentID = "e"});
        add({.id = "open", .start = start + 86'400, .activeSeconds = 60, .documentID = "e"});
        for (const auto& [document, at, characters] :
             std::vector<std::tuple<std::string, double, std::int64_t>>{{"d", 0, 1'000},
                                                                        {"d", 300, 1'500},
                                                                        {"d", 600, 1'400},
                                                                        {"d", 3'600, 2'000},
                                                                        {"d", 4'000, 2'600},
                                                                        {"e", 7'200, 100},
                                                                        {"e", 7'500, 400},
                                                                        {"e", 86'400, 500},
                                                                        {"e", 86'430, 800}}) {
            sample(document, start + at, characters);
        }
        clock->set(start + 86'460);
    }

    std::map<std::string, std::optional<double>> pacesOf(StatisticsService& statistics) const {
        std::map<std::string, std::optional<double>> paces;
        for (const SessionPoint& point : statistics.sessionPoints(SessionFilter{})) {
            paces.emplace(point.id, point.pace);
        }
        return paces;
    }

    Session stored(const std::string& id) const { return *SessionRepository(database).find(id); }

    std::shared_ptr<fakes::RecordingDatabase> recording =
        std::make_shared<fakes::RecordingDatabase>(database);
    StatisticsService kept{recording, clock, calendar, settings};
};

TEST_F(KeptSessionRisesTest, KeptPacesEqualAFreshReadAfterEveryChange) {
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Step> steps{
        {"nothing changed", [] {}},
        {"a late sample at the very end of an ended session",
         [&] { sample("d", start + 600, 2'400); }},
        {"a sample of the same document between sessions", [&] { sample("d", start + 2'000, 9); }},
        {"a sample of the running session", [&] { sample("e", start + 86'450, 1'400); }},
        {"an ended session's end moved over more samples",
         [&] {
             Session session = stored("b");
             session.endedAt = start + 5'000;
             sample("d", start + 4'900, 4'000);
             SessionRepository(database).update(session);
         }},
        {"an ended session moved to another document",
         [&] {
             Session session = stored("a");
             session.documentID = "e";
             session.startedAt = start + 7'000;
             session.endedAt = start + 7'600;
             SessionRepository(database).update(session);
         }},
        {"the running session ended",
         [&] {
             Session session = stored("open");
             session.endedAt = start + 86'440;
             SessionRepository(database).update(session);
         }},
        {"a session deleted", [&] { SessionRepository(database).delete_("c"); }},
        {"a sample rolled back",
         [&] {
             EXPECT_THROW(database->transaction([&] {
                 sample("d", start + 4'100, 99'000);
                 // Read inside the transaction, whose sample is then undone.
                 StatisticsService fresh(database, clock, calendar, settings);
                 EXPECT_EQ(pacesOf(kept), pacesOf(fresh));
                 throw std::runtime_error("undo");
             }),
                          std::runtime_error);
         }},
        {"every sample deleted and as many written again",
         [&] {
             const auto all = WordCountSnapshotRepository(database).all();
             WordCountSnapshotRepository(database).deleteAll();
             for (const WordCountSnapshot& old : all) {
                 sample(*old.documentID, old.timestamp,
                        old.characterCount.value_or(0) * 2 + (old.documentID == "e" ? 7 : 0));
             }
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        StatisticsService fresh(database, clock, calendar, settings);
        EXPECT_EQ(pacesOf(kept), pacesOf(fresh));
        EXPECT_EQ(kept.paceHistory(start - 86'400, start + 2 * 86'400),
                  fresh.paceHistory(start - 86'400, start + 2 * 86'400));
    }
}

TEST_F(KeptSessionRisesTest, ARefreshReadsOnlyTheSamplesOfSessionsThatMayHaveChanged) {
    const auto samplesRead = [&]() -> std::optional<std::string> {
        recording->mark();
        pacesOf(kept);
        for (const auto& statement : recording->statementsAfterMark()) {
            if (statement.sql.find("COALESCE(s.ended_at") != std::string::npos) {
                return statement.parameters.front().stringValue();
            }
        }
        return std::nullopt;
    };
    EXPECT_EQ(samplesRead(), R"(["open","c","b","a"])");
    EXPECT_EQ(samplesRead(), R"(["open"])");
    sample("d", start + 3'700, 2'100);
    EXPECT_EQ(samplesRead(), R"(["open","b"])");
    Session session = stored("open");
    session.endedAt = start + 86'440;
    SessionRepository(database).update(session);
    EXPECT_EQ(samplesRead(), R"(["open"])");
    EXPECT_EQ(samplesRead(), std::nullopt);
}

}  // namespace
}  // namespace lexmoor::testing
