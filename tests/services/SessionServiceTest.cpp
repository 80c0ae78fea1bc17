#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "fakes/ForwardingDatabase.h"
#include "fakes/RecordingDatabase.h"
#include "model/LexmoorError.h"
#include "model/WordCountSnapshot.h"
#include "services/ProjectService.h"
#include "services/ServicesHarness.h"
#include "services/SessionService.h"
#include "store/DocumentRepository.h"
#include "store/MilestoneRepository.h"
#include "store/WordCountSnapshotRepository.h"

namespace lexmoor {
namespace {

using testing::ServicesHarness;
using testing::utc;

// Monday 3 June 2024, 10:00 UTC.
const Date kMonday = utc(2024, 6, 3, 10);
const Date kTuesday = utc(2024, 6, 4, 10);

std::vector<TimeRange> rangesFrom(Date start,
                                  std::initializer_list<std::pair<double, double>> spans) {
    std::vector<TimeRange> ranges;
    for (const auto& [from, to] : spans) {
        ranges.emplace_back(start + from, start + to);
    }
    return ranges;
}

struct EdgeCase {
    const char* name;
    std::function<void(ServicesHarness&, SessionService&)> run;
};

const EdgeCase kEdgeCases[] = {
    {"an end before the start gives a zero-length session without time",
     [](ServicesHarness& h, SessionService& service) {
         h.insert(ServicesHarness::closedSession("s", kMonday, 60));
         Session edited = *h.session("s");
         edited.endedAt = kMonday - 600;
         service.updateSession(edited);
         const Session stored = *h.session("s");
         EXPECT_EQ(stored.endedAt, kMonday);
         EXPECT_EQ(stored.activeSeconds, 0);
         EXPECT_EQ(stored.focusSeconds, 0);
         EXPECT_TRUE(stored.activeRanges.empty());
         EXPECT_TRUE(stored.focusRanges.empty());
     }},
    {"a notes-only edit keeps three recorded ranges",
     [](ServicesHarness& h, SessionService& service) {
         Session recorded = ServicesHarness::closedSession("s", kMonday, 60);
         recorded.activeSeconds = 1'500;
         recorded.activeRanges = rangesFrom(kMonday, {{0, 600}, {900, 1'500}, {2'400, 2'700}});
         h.insert(recorded);
         Session edited = recorded;
         edited.notes = "train";
         service.updateSession(edited);
         EXPECT_EQ(*h.session("s"), edited);
     }},
    {"60 to 30 minutes with 45 active stores 30 in one range",
     [](ServicesHarness& h, SessionService& service) {
         Session recorded = ServicesHarness::closedSession("s", kMonday, 60);
         recorded.activeSeconds = 2'700;
         recorded.activeRanges = rangesFrom(kMonday, {{0, 1'200}, {1'800, 3'300}});
         h.insert(recorded);
         Session edited = recorded;
         edited.endedAt = kMonday + 1'800;
         service.updateSession(edited);
         const Session stored = *h.session("s");
         EXPECT_EQ(stored.activeSeconds, 1'800);
         EXPECT_EQ(stored.activeRanges, rangesFrom(kMonday, {{0, 1'800}}));
     }},
    {"0.4 seconds more active time is no change for the ranges",
     [](ServicesHarness& h, SessionService& service) {
         Session recorded = ServicesHarness::closedSession("s", kMonday, 60);
         recorded.activeRanges = rangesFrom(kMonday, {{0, 1'800}, {1'800, 3'600}});
         h.insert(recorded);
         Session edited = recorded;
         edited.activeSeconds = 3'600.4;
         service.updateSession(edited);
         EXPECT_EQ(*h.session("s"), edited);
     }},
    {"0.6 seconds more active time is clamped and gets one range",
     [](ServicesHarness& h, SessionService& service) {
         Session recorded = ServicesHarness::closedSession("s", kMonday, 60);
         recorded.activeRanges = rangesFrom(kMonday, {{0, 1'800}, {1'800, 3'600}});
         h.insert(recorded);
         Session edited = recorded;
         edited.activeSeconds = 3'600.6;
         service.updateSession(edited);
         const Session stored = *h.session("s");
         EXPECT_EQ(stored.activeSeconds, 3'600);
         EXPECT_EQ(stored.activeRanges, rangesFrom(kMonday, {{0, 3'600}}));
     }},
    {"moving a session from Monday to Tuesday rebuilds both days",
     [](ServicesHarness& h, SessionService& service) {
         h.insert(ServicesHarness::closedSession("s", kMonday, 60, 500));
         h.statistics()->rebuildDailyAggregates();
         ASSERT_EQ(h.aggregate(kMonday)->netWords, 500);
         Session edited = *h.session("s");
         edited.startedAt = kTuesday;
         edited.endedAt = kTuesday + 3'600;
         service.updateSession(edited);
         EXPECT_EQ(h.aggregate(kMonday)->sessionCount, 0);
         EXPECT_EQ(h.aggregate(kMonday)->netWords, 0);
         EXPECT_EQ(h.aggregate(kTuesday)->sessionCount, 1);
         EXPECT_EQ(h.aggregate(kTuesday)->netWords, 500);
     }},
    {"moving a session between projects recomputes both, and to none the old one",
     [](ServicesHarness& h, SessionService& service) {
         h.addProject("A", 100);
         h.addProject("B", 200);
         h.insert(ServicesHarness::closedSession("s", kMonday, 60, 50, "A"));
         service.assignProject("s", "B");
         EXPECT_EQ(h.project("A")->currentWordCount, 100);
         EXPECT_EQ(h.project("B")->currentWordCount, 250);
         Session edited = *h.session("s");
         edited.projectID = "A";
         service.updateSession(edited);
         EXPECT_EQ(h.project("A")->currentWordCount, 150);
         EXPECT_EQ(h.project("B")->currentWordCount, 200);
         service.assignProject("s", std::nullopt);
         EXPECT_EQ(h.project("A")->currentWordCount, 100);
     }},
    {"1,000 + 500 - 200 gives 1,300 until a sample says otherwise",
     [](ServicesHarness& h, SessionService& service) {
         h.addProject("P", 1'000);
         h.insert(ServicesHarness::closedSession("a", kMonday, 30, 500, "P"));
         h.insert(ServicesHarness::closedSession("b", kTuesday, 30, -200, "P"));
         Session open = ServicesHarness::closedSession("c", kTuesday + 7'200, 30, 999, "P");
         open.endedAt.reset();
         h.insert(open);
         service.refreshProjectWordCount("P");
         EXPECT_EQ(h.project("P")->currentWordCount, 1'300);
         WordCountSnapshotRepository(h.store, h.clock)
             .insert({.id = "w",
                      .timestamp = kMonday,
                      .projectID = "P",
                      .wordCount = 4'242,
                      .source = "manual"});
         service.refreshProjectWordCount("P");
         EXPECT_EQ(h.project("P")->currentWordCount, 4'242);
     }},
    {"a manual session of -150 words removes 150, one of +150 adds 150",
     [](ServicesHarness& h, SessionService& service) {
         const Session removed =
             service.addManualSession(std::nullopt, kMonday, -150, 600, SessionType::editing, {});
         EXPECT_EQ(*h.session(removed.id), removed);
         EXPECT_EQ(removed.wordsAdded, std::nullopt);
         EXPECT_EQ(removed.wordsRemoved, 150);
         EXPECT_EQ(removed.netWordChange, -150);
         EXPECT_EQ(removed.endedAt, kMonday + 600);
         EXPECT_EQ(removed.activeRanges, rangesFrom(kMonday, {{0, 600}}));
         const Session added =
             service.addManualSession(std::nullopt, kTuesday, 150, 600, SessionType::drafting, {});
         EXPECT_EQ(added.wordsAdded, 150);
         EXPECT_EQ(added.wordsRemoved, std::nullopt);
         EXPECT_EQ(h.aggregate(kMonday)->netWords, -150);
         EXPECT_EQ(h.aggregate(kTuesday)->netWords, 150);
     }},
    {"a manual session without active time ends at its start with no range",
     [](ServicesHarness& h, SessionService& service) {
         for (const double seconds : {0.0, -30.0, std::numeric_limits<double>::quiet_NaN(),
                                      -std::numeric_limits<double>::infinity()}) {
             const Session session = service.addManualSession(std::nullopt, kMonday, 10, seconds,
                                                              SessionType::other, {});
             const Session stored = *h.session(session.id);
             EXPECT_EQ(stored.endedAt, kMonday) << seconds;
             EXPECT_EQ(stored.activeSeconds, 0) << seconds;
             EXPECT_TRUE(stored.activeRanges.empty()) << seconds;
         }
     }},
    {"a manual session without words is refused",
     [](ServicesHarness& h, SessionService& service) {
         try {
             service.addManualSession(std::nullopt, kMonday, 0, 600, SessionType::other, {});
             ADD_FAILURE() << "stored a session without words";
         } catch (const LexmoorError& error) {
             EXPECT_STREQ(error.what(),
                          "Invalid data: A session must add or remove at least one word to be "
                          "recorded.");
         }
         EXPECT_EQ(h.sessionCount(), 0);
     }},
    {"correcting an open session's duration closes it at start plus the seconds",
     [](ServicesHarness& h, SessionService& service) {
         Session open = ServicesHarness::closedSession("s", kMonday, 0);
         open.endedAt.reset();
         open.focusSeconds = 120;
         h.insert(open);
         service.correctDuration("s", 900);
         const Session stored = *h.session("s");
         EXPECT_EQ(stored.endedAt, kMonday + 900);
         EXPECT_EQ(stored.activeSeconds, 900);
         EXPECT_EQ(stored.activeRanges, rangesFrom(kMonday, {{0, 900}}));
         EXPECT_EQ(stored.focusSeconds, 120);
     }},
    {"a corrected duration longer than the session is kept while its range stops at the end",
     [](ServicesHarness& h, SessionService& service) {
         h.insert(ServicesHarness::closedSession("s", kMonday, 10));
         service.correctDuration("s", 7'200);
         const Session stored = *h.session("s");
         EXPECT_EQ(stored.activeSeconds, 7'200);
         EXPECT_EQ(stored.activeRanges, rangesFrom(kMonday, {{0, 600}}));
         EXPECT_EQ(h.aggregate(kMonday)->activeSeconds, 600);
     }},
    {"a timeline shows every sample of the time when none is of the session's document",
     [](ServicesHarness& h, SessionService& service) {
         DocumentRepository(h.store, h.clock)
             .insert({.id = "mine",
                      .displayName = "Mine",
                      .createdAt = kMonday,
                      .lastSeenAt = kMonday});
         Session session = ServicesHarness::closedSession("s", kMonday, 60);
         session.documentID = "mine";
         h.insert(session);
         WordCountSnapshotRepository samples(h.store, h.clock);
         samples.insert({.id = "1",
                         .timestamp = kMonday + 60,
                         .documentID = "other",
                         .wordCount = 10,
                         .source = "manual"});
         samples.insert({.id = "2",
                         .timestamp = kMonday + 120,
                         .documentID = "other",
                         .wordCount = 20,
                         .source = "manual"});
         samples.insert({.id = "3",
                         .timestamp = kMonday + 3'600,
                         .documentID = "other",
                         .wordCount = 30,
                         .source = "manual"});
         EXPECT_EQ(service.timeline(session).samples.size(), 2u);
         samples.insert({.id = "4",
                         .timestamp = kMonday + 180,
                         .documentID = "mine",
                         .wordCount = 5,
                         .source = "manual"});
         EXPECT_EQ(service.timeline(session).samples.size(), 1u);
     }},
    {"a word milestone of 10,000 completes at exactly 10,000; one without a metric never",
     [](ServicesHarness& h, SessionService& service) {
         h.addProject("P", 9'000);
         ProjectService projects(h.database, h.clock);
         const Milestone words = projects.addMilestone("P", "ten", 10'000, GoalMetric::words);
         const Milestone bare = projects.addMilestone("P", "bare", 5'000, std::nullopt);
         service.addManualSession("P", kMonday, 999, 60, SessionType::drafting, {});
         EXPECT_FALSE(MilestoneRepository(h.store, h.clock).find(words.id)->isCompleted());
         service.addManualSession("P", kTuesday, 1, 60, SessionType::drafting, {});
         EXPECT_EQ(MilestoneRepository(h.store, h.clock).find(words.id)->completedAt,
                   h.clock->now());
         EXPECT_FALSE(MilestoneRepository(h.store, h.clock).find(bare.id)->isCompleted());
     }},
    {"updating an unknown id stores nothing but rebuilds its days and refreshes its project",
     [](ServicesHarness& h, SessionService& service) {
         h.addProject("P", 40);
         h.insert(ServicesHarness::closedSession("real", kMonday, 30, 60, "P"));
         service.updateSession(ServicesHarness::closedSession("ghost", kMonday, 30, 5, "P"));
         EXPECT_EQ(h.sessionCount(), 1);
         EXPECT_EQ(h.aggregate(kMonday)->netWords, 60);
         EXPECT_EQ(h.project("P")->currentWordCount, 100);
     }},
    {"deleting a session rebuilds the aggregates and its project's count",
     [](ServicesHarness& h, SessionService& service) {
         h.addProject("P", 40);
         h.insert(ServicesHarness::closedSession("s", kMonday, 30, 60, "P"));
         service.refreshProjectWordCount("P");
         h.statistics()->rebuildDailyAggregates();
         service.deleteSession("s");
         EXPECT_EQ(h.sessionCount(), 0);
         EXPECT_EQ(h.aggregate(kMonday), std::nullopt);
         EXPECT_EQ(h.project("P")->currentWordCount, 40);
         EXPECT_NO_THROW(service.deleteSession("unknown"));
     }},
    {"samples from a later date to an earlier one are none",
     [](ServicesHarness& h, SessionService& service) {
         WordCountSnapshotRepository(h.store, h.clock)
             .insert({.id = "1", .timestamp = kMonday, .wordCount = 1, .source = "manual"});
         EXPECT_EQ(service.wordCountSnapshots(kMonday, kTuesday).size(), 1u);
         EXPECT_TRUE(service.wordCountSnapshots(kTuesday, kMonday).empty());
     }},
};

TEST(SessionService, EdgeCases) {
    for (const EdgeCase& edgeCase : kEdgeCases) {
        SCOPED_TRACE(edgeCase.name);
        ServicesHarness harness;
        SessionService service(harness.database, harness.statistics(), harness.clock);
        try {
            edgeCase.run(harness, service);
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
    }
}

TEST(SessionService, NotANumberOfManualSecondsGivesAZeroLengthSession) {
    ServicesHarness harness;
    SessionService service(harness.database, harness.statistics(), harness.clock);
    const Session session =
        service.addManualSession(std::nullopt, kMonday, 25,
                                 std::numeric_limits<double>::quiet_NaN(), SessionType::other, {});
    EXPECT_EQ(session.endedAt, kMonday);
    EXPECT_EQ(session.activeSeconds, 0);
    EXPECT_EQ(*harness.session(session.id), session);
}

// Counts the transactions an edit opens and where each statement runs.
class TransactionWatchingDatabase final : public fakes::ForwardingDatabase {
  public:
    using ForwardingDatabase::ForwardingDatabase;

    int outermostTransactions = 0;
    int statementsOutside = 0;

  protected:
    std::int64_t executeStatement(std::string_view sql, const Parameters& parameters) override {
        statementsOutside += depth_ == 0 ? 1 : 0;
        return ForwardingDatabase::executeStatement(sql, parameters);
    }
    std::vector<Row> queryRows(std::string_view sql, const Parameters& parameters) override {
        statementsOutside += depth_ == 0 ? 1 : 0;
        return ForwardingDatabase::queryRows(sql, parameters);
    }
    std::optional<SQLValue> queryScalar(std::string_view sql,
                                        const Parameters& parameters) override {
        statementsOutside += depth_ == 0 ? 1 : 0;
        return ForwardingDatabase::queryScalar(sql, parameters);
    }
    void runTransaction(const std::function<void()>& body) override {
        outermostTransactions += depth_ == 0 ? 1 : 0;
        ++depth_;
        try {
            ForwardingDatabase::runTransaction(body);
        } catch (...) {
            --depth_;
            throw;
        }
        --depth_;
    }

  private:
    int depth_ = 0;  // one thread
};

// The engine's queue writes between any two statements outside a transaction; inside one it
// waits until the whole edit is stored.
TEST(SessionService, EachEditRunsInOneTransaction) {
    struct Edit {
        const char* name;
        std::function<void(SessionService&)> run;
    };
    const Edit edits[] = {
        {"update",
         [](SessionService& s) {
             Session moved = ServicesHarness::closedSession("s", kTuesday, 45, 70, "P");
             s.updateSession(moved);
         }},
        {"manual",
         [](SessionService& s) {
             s.addManualSession("P", kMonday, 10, 60, SessionType::drafting, {});
         }},
        {"duration", [](SessionService& s) { s.correctDuration("s", 120); }},
        {"project", [](SessionService& s) { s.assignProject("s", std::nullopt); }},
        {"delete", [](SessionService& s) { s.deleteSession("s"); }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        ServicesHarness harness;
        harness.addProject("P", 10);
        harness.insert(ServicesHarness::closedSession("s", kMonday, 30, 50, "P"));
        auto watching = std::make_shared<TransactionWatchingDatabase>(harness.store);
        harness.database = watching;
        SessionService service(harness.database, harness.statistics(), harness.clock);
        edit.run(service);
        EXPECT_EQ(watching->outermostTransactions, 1);
        EXPECT_EQ(watching->statementsOutside, 0);
    }
}

// The day-by-day rebuild reads every session of each day; past a month of days one full
// rebuild gives the same rows with bounded work.
TEST(SessionService, LongSpansRebuildAllAggregatesOnce) {
    struct Span {
        const char* name;
        std::function<void(SessionService&)> edit;
        bool fullRebuild;
        std::size_t dayRebuilds;
    };
    const Span spans[] = {
        {"a manual session of 31 days walks its days",
         [](SessionService& s) {
             s.addManualSession(std::nullopt, kMonday, 10, 30 * 86'400.0, SessionType::drafting,
                                {});
         },
         false, 31},
        {"a manual session of 400 days rebuilds all",
         [](SessionService& s) {
             s.addManualSession(std::nullopt, kMonday, 10, 400 * 86'400.0, SessionType::drafting,
                                {});
         },
         true, 0},
        {"an end moved 200 years on rebuilds all",
         [](SessionService& s) {
             Session moved = ServicesHarness::closedSession("s", kMonday, 30, 50);
             moved.endedAt = utc(2224, 6, 3, 10);
             s.updateSession(moved);
         },
         true, 0},
        {"a move by 20 days counts old and new days together",
         [](SessionService& s) {
             Session moved = ServicesHarness::closedSession("s", kMonday + 20 * 86'400.0, 30, 50);
             moved.endedAt = *moved.endedAt + 15 * 86'400.0;
             s.updateSession(moved);
         },
         true, 0},
    };
    for (const Span& span : spans) {
        SCOPED_TRACE(span.name);
        ServicesHarness harness;
        Session stored = ServicesHarness::closedSession("s", kMonday, 30, 50);
        stored.endedAt = kMonday + 15 * 86'400.0;
        harness.insert(stored);
        StatisticsService(harness.store, harness.clock, harness.calendar).rebuildDailyAggregates();
        auto recording = std::make_shared<fakes::RecordingDatabase>(harness.store);
        harness.database = recording;
        SessionService service(harness.database, harness.statistics(), harness.clock);
        span.edit(service);

        std::size_t fullRebuilds = 0;
        std::size_t dayRebuilds = 0;
        for (const auto& statement : recording->statements()) {
            fullRebuilds += statement.sql == "DELETE FROM daily_aggregates;" ? 1 : 0;
            // Each day's rebuild probes the session indexes once.
            dayRebuilds += statement.sql.find("started_before") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(fullRebuilds, span.fullRebuild ? 1u : 0u);
        EXPECT_EQ(dayRebuilds, span.dayRebuilds);
        // Whichever way, the rows are those of a full rebuild.
        const std::vector<DailyAggregate> rows = harness.aggregates();
        harness.statistics()->rebuildDailyAggregates();
        EXPECT_EQ(rows, harness.aggregates());
    }
}

}  // namespace
}  // namespace lexmoor
