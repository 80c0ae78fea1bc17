#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support/HostTimeZone.h"
#include "tracking/TrackingEngineHarness.h"

namespace lexmoor {
namespace {

using testing::EngineHarness;
using testing::kTerminal;
using testing::kWord;
using Calls = std::vector<std::string>;

int countOf(const Calls& calls, const std::string& name) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

// Word in front with a 1,000-word document: an automatic session is open, focused.
std::shared_ptr<TrackingEngine> withWordInFront(EngineHarness& harness) {
    harness.addWritingApplications();
    harness.showDocument(kWord, ActiveDocumentInfo{.displayName = "Draft",
                                                   .filePath = "/home/writer/Draft.docx",
                                                   .wordCount = 1'000});
    return harness.startedWithInFront(kWord);
}

TEST(TrackingEngineTick, ActivityIsFedOnlyAtTheStatedTickTimes) {
    const double pause = 1'000;
    const struct {
        const char* name;
        std::vector<double> idlePerTick;  // one tick every 2 s
        std::vector<double> fedAt;        // seconds after the start
    } cases[] = {
        {"input half a second before the first tick", {0.5}, {1.5}},
        {"input at 10.0, 11.5 and 12.1 s feeds 10.0 and 12.1",
         {pause, pause, pause, pause, 0.0, 0.5, 1.9},
         {10.0, 12.1}},
        {"idle exactly 2 s is a pause", {2.0, 2.0}, {}},
        {"typing on every tick feeds every tick", {0.0, 0.0, 0.0}, {2.0, 4.0, 6.0}},
        {"no input at all", {pause, pause, pause}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness harness;
        const auto engine = withWordInFront(harness);
        std::vector<double> fed;
        for (const double idle : c.idlePerTick) {
            harness.tick(idle);
            const auto last = engine->snapshot().lastActivityAt;
            if (last && (fed.empty() || std::abs(harness.offset(last) - fed.back()) > 1e-3)) {
                fed.push_back(harness.offset(last));
            }
        }
        ASSERT_EQ(fed.size(), c.fedAt.size());
        for (std::size_t index = 0; index < fed.size(); ++index) {
            EXPECT_NEAR(fed[index], c.fedAt[index], 1e-3);
        }
        EXPECT_EQ(engine->snapshot().state,
                  c.fedAt.empty() ? SessionState::focused : SessionState::active);
    }
}

TEST(TrackingEngineTick, EachInputPauseSamplesAndReportsOnce) {
    const double pause = 1'000;
    const struct {
        const char* name;
        std::vector<double> idlePerTick;
        int pauses;
        int samples;  // unforced reads of the adapter
    } cases[] = {
        {"typing throughout", {0.5, 0.5, 0.5, 0.5}, 0, 0},
        {"one long pause", {0.5, 3, 5, 7, 9}, 1, 1},
        {"typing again re-arms it", {0.5, 3, 5, 0.5, 3, 5}, 2, 2},
        {"a pause from the start", {pause, pause}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness harness;
        withWordInFront(harness);
        const int readsAtStart = harness.adapters->documents[kWord]->reads;
        Calls calls;
        for (const double idle : c.idlePerTick) {
            harness.tick(idle);
            const Calls tick = harness.takeCalls();
            calls.insert(calls.end(), tick.begin(), tick.end());
        }
        EXPECT_EQ(countOf(calls, "inputPaused"), c.pauses);
        EXPECT_EQ(harness.adapters->documents[kWord]->reads - readsAtStart, c.samples);
        EXPECT_EQ(countOf(calls, "maxSample"), 0);  // all within 20 s of the first sample
    }
}

TEST(TrackingEngineTick, AChangedCountAtAPauseIsAppliedAndReportedBeforeThePause) {
    EngineHarness harness;
    const auto engine = withWordInFront(harness);
    harness.tick(0.5);
    harness.takeCalls();
    harness.adapters->documents[kWord]->document->wordCount = 1'030;
    harness.tick(3);
    EXPECT_EQ(harness.takeCalls(), (Calls{"change", "data", "inputPaused"}));
    EXPECT_EQ(engine->snapshot().currentSessionNetWords, 30);
}

TEST(TrackingEngineTick, ASampleIsForcedEveryTwentySecondsWhileASessionIsOpen) {
    const struct {
        const char* name;
        bool wordInFront;   // else a manual session with nothing tracked in front
        bool countChanges;  // the document grows by ten words every tick
        int forced;         // over 60 s of typing
        int appliedSamples;
    } cases[] = {
        {"typing, count unchanged", true, false, 3, 1},
        {"typing, count growing", true, true, 3, 4},
        {"never sampled: nothing forced", false, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness harness;
        if (c.wordInFront) {
            withWordInFront(harness);
        } else {
            harness.startedWithManualSession();
        }
        Calls calls;
        for (int tick = 1; tick <= 30; ++tick) {
            if (c.countChanges) {
                harness.adapters->documents[kWord]->document->wordCount = 1'000 + 10 * tick;
            }
            harness.tick(0.5);
            const Calls seen = harness.takeCalls();
            calls.insert(calls.end(), seen.begin(), seen.end());
        }
        EXPECT_EQ(countOf(calls, "maxSample"), c.forced);
        EXPECT_EQ(WordCountSnapshotRepository(harness.store).all().size(),
                  static_cast<std::size_t>(c.appliedSamples));
    }
}

TEST(TrackingEngineTick, TheInactivityTimeoutPausesOnlyAnActiveSession) {
    const struct {
        const char* name;
        InactivityTimeout timeout;
        bool typed;  // input on the first tick
        SessionState after;
    } cases[] = {
        {"active, one minute", InactivityTimeout::oneMinute, true, SessionState::paused},
        {"focused, never typed", InactivityTimeout::oneMinute, false, SessionState::focused},
        {"active, never times out", InactivityTimeout::never, true, SessionState::active},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness harness;
        harness.changeSettings(
            [&](UserSettings& settings) { settings.inactivityTimeout = c.timeout; });
        const auto engine = withWordInFront(harness);
        const std::string id = *engine->snapshot().currentSessionID;
        harness.tick(c.typed ? 0.5 : 1'000);  // input at 1.5 s
        harness.adapters->documents[kWord]->document->wordCount = 1'012;
        harness.idle->seconds = 1'000;
        harness.queue->advance(58);  // 60 s: 58.5 s since the input
        EXPECT_EQ(engine->snapshot().state, c.typed ? SessionState::active : SessionState::focused);
        harness.adapters->documents[kWord]->document->wordCount = 1'015;
        harness.queue->advance(2);  // 62 s: 60.5 s since the input
        EXPECT_EQ(engine->snapshot().state, c.after);
        harness.queue->advance(600);
        EXPECT_EQ(engine->snapshot().state, c.after);
        if (c.after == SessionState::paused) {
            // The count was read before the pause, and the paused session stored.
            const auto stored = SessionRepository(harness.store).find(id);
            ASSERT_TRUE(stored);
            EXPECT_EQ(stored->endingWordCount, 1'015);
            EXPECT_NEAR(stored->activeSeconds, 60.5, 1e-3);
        }
    }
}

TEST(TrackingEngineTick, NoTickRunsAfterStop) {
    EngineHarness harness;
    const auto engine = withWordInFront(harness);
    harness.tick(0.5);
    const auto lastActivity = engine->snapshot().lastActivityAt;
    engine->stop();
    harness.takeCalls();
    const std::int64_t events = ActivityEventRepository(harness.store).count();

    harness.adapters->documents[kWord]->document->wordCount = 2'000;
    for (const double idle : {0.0, 5.0, 0.0, 1'000.0}) {
        harness.tick(idle, 30);
    }
    EXPECT_EQ(engine->snapshot().lastActivityAt, lastActivity);
    EXPECT_EQ(harness.takeCalls(), Calls{});
    EXPECT_EQ(ActivityEventRepository(harness.store).count(), events);
    EXPECT_TRUE(WordCountSnapshotRepository(harness.store).all().size() == 1u);
}

TEST(TrackingEngineTick, AWakeWithATrackedApplicationAndNoCurrentOneRefocusesThroughItsRecord) {
    EngineHarness harness;
    harness.addProject("fallback");
    harness.changeSettings([](UserSettings& settings) { settings.currentProjectID = "fallback"; });
    harness.addWritingApplications();
    harness.showDocument(kWord, ActiveDocumentInfo{.displayName = "Draft", .wordCount = 10});
    const auto engine = harness.startedWithInFront(kTerminal);
    ASSERT_EQ(engine->snapshot().currentApplicationID, std::nullopt);

    // Word came to the front while the machine slept; no report of it arrived.
    harness.frontmost->front = EngineHarness::application(kWord);
    harness.clock->set(harness.clock->now() + 5);
    harness.factory->monitors->onDidWake(harness.clock->now());
    harness.queue->runPending();

    const TrackingSnapshot snapshot = engine->snapshot();
    EXPECT_EQ(snapshot.state, SessionState::focused);
    EXPECT_EQ(snapshot.currentApplicationID, std::nullopt);
    EXPECT_EQ(snapshot.currentDocumentName, std::nullopt);  // no adapter to ask
    EXPECT_EQ(snapshot.currentProjectID, "fallback");
    EXPECT_EQ(harness.adapters->documents[kWord]->reads, 0);
    EXPECT_EQ(harness.takeCalls(), (Calls{"change"}));
    const std::string id = *snapshot.currentSessionID;
    const auto events = harness.eventsAfterStop();
    EXPECT_EQ(events, (std::vector<ActivityEventType>{ActivityEventType::systemWake,
                                                      ActivityEventType::sessionStarted}));
    // The session began at the wake, booked to the fallback project, under no application.
    const auto stored = SessionRepository(harness.store).find(id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->startedAt, harness.start + 5);
    EXPECT_EQ(stored->projectID, "fallback");
    EXPECT_EQ(stored->applicationID, "app-" + std::string(kWord));
}

TEST(TrackingEngineTick, AfterATimeZoneChangeTodayFollowsTheNewZone) {
    HostTimeZone host;
    // 20:00 UTC on 10 March is 09:00 on 11 March in Auckland.
    EngineHarness harness(testing::utc(2026, 3, 10, 20, 0));
    const DailyAggregateRepository aggregates(harness.store);
    for (const auto& [key, sessions] : {std::pair{"2026-03-10", 1}, std::pair{"2026-03-11", 2}}) {
        aggregates.upsert(DailyAggregate{.dayKey = key,
                                         .date = harness.start,
                                         .wordsAdded = 0,
                                         .wordsRemoved = 0,
                                         .netWords = 0,
                                         .activeSeconds = 0,
                                         .focusSeconds = 0,
                                         .sessionCount = sessions,
                                         .projectCount = 0});
    }
    const auto engine = harness.started();
    ASSERT_EQ(engine->snapshot().todaySessions, 1);

    host.set("Pacific/Auckland");
    harness.factory->monitors->onTimeChanged();
    harness.queue->runPending();

    EXPECT_EQ(engine->snapshot().todaySessions, 2);
    EXPECT_EQ(engine->todayAggregate()->dayKey, "2026-03-11");
}

}  // namespace
}  // namespace lexmoor
