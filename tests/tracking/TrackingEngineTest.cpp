#include "tracking/TrackingEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fakes/CapturingLogSink.h"
#include "model/DailyAggregateBuilder.h"
#include "store/ActivityEventRepository.h"
#include "store/DailyAggregateRepository.h"
#include "store/SessionRepository.h"
#include "tracking/TrackingEngineHarness.h"

namespace lexmoor {
namespace {

using testing::EngineHarness;
using testing::utc;
using Calls = std::vector<std::string>;

TEST(TrackingEngine, ConstructionStartsNothingAndHoldsItsConstants) {
    EngineHarness harness;
    const auto engine = harness.make();

    EXPECT_EQ(harness.factory->queueLabel, "com.lexmoor.engine");
    EXPECT_FALSE(engine->snapshot().isRunning);
    EXPECT_EQ(engine->snapshot().state, SessionState::idle);
    EXPECT_EQ(harness.frontmost->startCount, 0);
    EXPECT_EQ(harness.factory->monitors->sleepStarts, 0);
    EXPECT_EQ(harness.factory->monitors->timeChangeStarts, 0);
    EXPECT_EQ(harness.queue->activeTimerCount(), 0u);
    EXPECT_EQ(harness.queue->pendingCount(), 0u);
    EXPECT_EQ(harness.executor->pendingCount(), 0u);
    // Whatever the settings say.
    EXPECT_EQ(engine->activityPollInterval(), 2.0);
    EXPECT_EQ(engine->wordCountPauseThreshold(), 2.0);
    EXPECT_EQ(engine->externalPauseThreshold(), 2.0);
    EXPECT_EQ(engine->maxSampleInterval(), 20.0);
    EXPECT_EQ(engine->checkpointInterval(), 30.0);
    EXPECT_EQ(engine->eventFlushInterval(), 5.0);
}

TEST(TrackingEngine, StartAndStopAreIdempotentButAlwaysReportAChange) {
    EngineHarness harness;
    const auto engine = harness.make();

    engine->stop();  // never started
    EXPECT_EQ(harness.takeCalls(), (Calls{"change"}));

    engine->start();
    engine->start();
    EXPECT_TRUE(engine->snapshot().isRunning);
    EXPECT_EQ(harness.frontmost->startCount, 1);
    EXPECT_EQ(harness.factory->monitors->sleepStarts, 1);
    EXPECT_EQ(harness.factory->monitors->timeChangeStarts, 1);
    EXPECT_EQ(harness.queue->activeTimerCount(), 3u);
    EXPECT_EQ(harness.takeCalls(), (Calls{"change", "data", "change", "data"}));

    engine->stop();
    engine->stop();
    EXPECT_FALSE(engine->snapshot().isRunning);
    EXPECT_FALSE(harness.frontmost->running);
    EXPECT_FALSE(harness.factory->monitors->sleepRunning);
    EXPECT_EQ(harness.factory->monitors->timeChangeStops, 1);
    EXPECT_EQ(harness.queue->activeTimerCount(), 0u);
    EXPECT_EQ(harness.takeCalls(), (Calls{"change", "change"}));

    // A restart makes its timers anew.
    engine->start();
    EXPECT_EQ(harness.queue->activeTimerCount(), 3u);
    EXPECT_EQ(harness.frontmost->startCount, 2);
}

TEST(TrackingEngine, CheckpointsRunOnlyWhileRunning) {
    EngineHarness harness;
    const auto engine = harness.startedWithManualSession();
    const SessionRepository sessions(harness.store);
    const std::string id = *engine->snapshot().currentSessionID;

    harness.queue->advance(31);  // one checkpoint, at 30 s
    EXPECT_DOUBLE_EQ(sessions.find(id)->activeSeconds, 30.0);

    engine->stop();  // checkpoints at 31 s and stops the timers
    EXPECT_DOUBLE_EQ(sessions.find(id)->activeSeconds, 31.0);
    harness.queue->advance(300);
    EXPECT_DOUBLE_EQ(sessions.find(id)->activeSeconds, 31.0);
    EXPECT_TRUE(sessions.find(id)->isOpen());
}

TEST(TrackingEngine, TheFiftiethPendingEventFlushesAndTheFortyNinthDoesNot) {
    EngineHarness harness;
    // A manual start writes its sessionStarted and sessionResumed at once.
    const auto engine = harness.startedWithManualSession();
    const ActivityEventRepository events(harness.store);
    ASSERT_EQ(events.count(), 2);

    // Each pause or resume buffers one event; no time passes, so the flush timer stays quiet.
    for (int event = 1; event <= 49; ++event) {
        event % 2 == 1 ? engine->pauseSession() : engine->resumeSession();
    }
    EXPECT_EQ(events.count(), 2);
    engine->resumeSession();  // the 50th
    EXPECT_EQ(events.count(), 52);
}

TEST(TrackingEngine, PendingEventsAreWrittenByTheFlushTimer) {
    EngineHarness harness;
    const auto engine = harness.startedWithManualSession();
    const ActivityEventRepository events(harness.store);
    engine->pauseSession();
    harness.queue->advance(4.9);
    EXPECT_EQ(events.count(), 2);
    harness.queue->advance(0.1);
    EXPECT_EQ(events.count(), 3);
}

TEST(TrackingEngine, AnEndedSessionIsDecidedStoredAndRebuiltBeforeItsCallbacks) {
    const struct {
        const char* name;
        double length;  // seconds between start and stop
        bool kept;
    } cases[] = {
        {"two minutes, kept on time alone", 120, true},
        {"no time at all, dropped", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness harness;
        const SessionRepository sessions(harness.store);
        const DailyAggregateRepository aggregates(harness.store);
        std::optional<DailyAggregate> seenBySessionEnded;
        harness.onSessionEnded = [&] { seenBySessionEnded = aggregates.find("2026-03-10"); };
        const auto engine = harness.startedWithManualSession();
        const std::string id = *engine->snapshot().currentSessionID;
        ASSERT_TRUE(sessions.find(id));  // stored open at once

        harness.queue->advance(c.length);
        harness.takeCalls();  // the ticks' pause report
        engine->stopSession();

        EXPECT_EQ(engine->snapshot().state, SessionState::idle);
        EXPECT_EQ(engine->snapshot().currentSessionType, SessionType::drafting);
        const std::optional<Session> stored = sessions.find(id);
        const std::optional<DailyAggregate> today = aggregates.find("2026-03-10");
        if (c.kept) {
            ASSERT_TRUE(stored);
            EXPECT_EQ(stored->endedAt, utc(2026, 3, 10, 10, 2));
            ASSERT_TRUE(today);
            EXPECT_EQ(today->sessionCount, 1);
            EXPECT_DOUBLE_EQ(today->activeSeconds, 120.0);
            EXPECT_EQ(engine->snapshot().todaySessions, 1);
            EXPECT_EQ(harness.takeCalls(), (Calls{"sessionEnded", "change", "data"}));
            // The rebuild had landed when onSessionEnded ran.
            ASSERT_TRUE(seenBySessionEnded);
            EXPECT_EQ(seenBySessionEnded->sessionCount, 1);
        } else {
            EXPECT_FALSE(stored);
            EXPECT_FALSE(today);
            EXPECT_EQ(harness.takeCalls(), (Calls{"change", "data"}));
        }
        // Nothing left to do for the same ending.
        engine->endActiveSession();
        EXPECT_EQ(harness.takeCalls(), (Calls{"change", "data"}));
    }
}

TEST(TrackingEngine, ASessionPastMidnightRebuildsBothDaysWithTheirShareOfTime) {
    EngineHarness harness(utc(2026, 3, 10, 23, 30));
    const auto engine = harness.startedWithManualSession();
    const DailyAggregateRepository aggregates(harness.store);
    harness.queue->advance(3600);
    engine->stopSession();

    const auto first = aggregates.find("2026-03-10");
    const auto second = aggregates.find("2026-03-11");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->sessionCount, 1);
    EXPECT_DOUBLE_EQ(first->activeSeconds, 1800.0);
    // The later day gets its seconds here, as the full rebuild would give it.
    EXPECT_EQ(second->sessionCount, 0);
    EXPECT_DOUBLE_EQ(second->activeSeconds, 1800.0);
}

TEST(TrackingEngine, AManualStartEndsTheOpenSessionFirst) {
    EngineHarness harness;
    const auto engine = harness.startedWithManualSession();
    const SessionRepository sessions(harness.store);
    const std::string first = *engine->snapshot().currentSessionID;
    harness.queue->advance(90);
    harness.takeCalls();

    engine->startManualSession(std::nullopt, SessionType::editing, std::nullopt);

    const std::string second = *engine->snapshot().currentSessionID;
    EXPECT_NE(first, second);
    EXPECT_EQ(engine->snapshot().state, SessionState::active);
    EXPECT_EQ(engine->snapshot().currentSessionType, SessionType::editing);
    ASSERT_TRUE(sessions.find(first));
    EXPECT_EQ(sessions.find(first)->endedAt, utc(2026, 3, 10, 10, 1, 30));
    EXPECT_EQ(sessions.find(first)->sessionType, SessionType::drafting);
    ASSERT_TRUE(sessions.find(second));
    EXPECT_TRUE(sessions.find(second)->isOpen());
    EXPECT_EQ(sessions.openSessions().size(), 1u);
    EXPECT_EQ(harness.takeCalls(), (Calls{"sessionEnded", "change", "data"}));
}

TEST(TrackingEngine, AManualStartBeforeStartIsRefusedButStillReported) {
    EngineHarness harness;
    const auto engine = harness.make();
    engine->startManualSession(std::nullopt, SessionType::drafting, std::nullopt);
    EXPECT_EQ(engine->snapshot().state, SessionState::idle);
    EXPECT_EQ(SessionRepository(harness.store).count(), 0);
    EXPECT_EQ(harness.takeCalls(), (Calls{"change", "data"}));
}

TEST(TrackingEngine, PauseAndResumeRewriteTheOpenRow) {
    EngineHarness harness;
    const auto engine = harness.startedWithManualSession();
    const SessionRepository sessions(harness.store);
    const std::string id = *engine->snapshot().currentSessionID;
    harness.queue->advance(10);
    engine->pauseSession();
    EXPECT_EQ(engine->snapshot().state, SessionState::paused);
    EXPECT_DOUBLE_EQ(sessions.find(id)->activeSeconds, 10.0);
    harness.queue->advance(10);
    engine->resumeSession();
    EXPECT_EQ(engine->snapshot().state, SessionState::active);
    EXPECT_EQ(sessions.find(id)->activeRanges.size(), 1u);
}

TEST(TrackingEngine, SleepWritesEveryBufferedEventAndStoresTheSession) {
    EngineHarness harness;
    const auto engine = harness.startedWithManualSession();
    const SessionRepository sessions(harness.store);
    const ActivityEventRepository events(harness.store);
    const std::string id = *engine->snapshot().currentSessionID;
    harness.queue->advance(12);
    engine->pauseSession();   // buffered
    engine->resumeSession();  // buffered
    harness.queue->advance(2);
    harness.takeCalls();

    harness.factory->monitors->onWillSleep(harness.clock->now());
    // The sleep monitor holds the machine awake until the engine says it has written.
    bool mayGoToSleep = false;
    harness.factory->monitors->beforeSleepHook([&] {
        mayGoToSleep = true;
        EXPECT_EQ(events.count(), 6);
    });
    EXPECT_EQ(events.count(), 2);  // only hops onto the queue
    EXPECT_FALSE(mayGoToSleep);
    harness.queue->runPending();

    EXPECT_TRUE(mayGoToSleep);
    EXPECT_EQ(events.count(), 6);  // pause, resume, the sleep's pause and systemSleep
    EXPECT_EQ(engine->snapshot().state, SessionState::paused);
    EXPECT_DOUBLE_EQ(sessions.find(id)->activeSeconds, 14.0);
    EXPECT_EQ(harness.takeCalls(), (Calls{"change", "data"}));
}

TEST(TrackingEngine, TodaysFiguresAreReadAgainOnlyWhenForgotten) {
    EngineHarness harness;
    const auto engine = harness.started();
    const DailyAggregateRepository aggregates(harness.store);
    EXPECT_EQ(engine->snapshot().todaySessions, 0);

    DailyAggregate today{.dayKey = "2026-03-10",
                         .date = utc(2026, 3, 10),
                         .wordsAdded = 40,
                         .wordsRemoved = 0,
                         .netWords = 40,
                         .activeSeconds = 60,
                         .focusSeconds = 60,
                         .sessionCount = 3,
                         .projectCount = 0};
    aggregates.upsert(today);
    engine->pauseSession();  // publishes, from the cache
    EXPECT_EQ(engine->snapshot().todaySessions, 0);
    EXPECT_EQ(engine->todayAggregate(), today);  // always reads the store

    engine->reloadToday();
    EXPECT_EQ(engine->snapshot().todaySessions, 3);
    EXPECT_EQ(engine->snapshot().todayNetWords, 40);
}

TEST(TrackingEngine, AClockChangeIsHandledOnTheQueueAndReported) {
    EngineHarness harness;
    harness.started();
    harness.factory->monitors->onTimeChanged();
    EXPECT_EQ(harness.takeCalls(), Calls{});
    harness.queue->runPending();
    EXPECT_EQ(harness.takeCalls(), (Calls{"change", "data"}));
}

// An open session as a crash leaves it: stored with its ranges up to the last checkpoint.
Session openSession(std::string id, Date start, std::vector<TimeRange> active,
                    std::vector<TimeRange> focus = {}) {
    Session session;
    session.id = std::move(id);
    session.startedAt = start;
    session.activeRanges = std::move(active);
    session.focusRanges = std::move(focus);
    for (const auto& range : session.activeRanges) {
        session.activeSeconds += range.duration();
    }
    for (const auto& range : session.focusRanges) {
        session.focusSeconds += range.duration();
    }
    return session;
}

TEST(TrackingEngine, StartClosesSessionsLeftOpenAsRecoveredAndRebuildsEveryDay) {
    const struct {
        const char* name;
        Date now;
        Session left;
        Date expectedEnd;
    } cases[] = {
        {"crash after the last input at 10:42", utc(2026, 3, 10, 12, 0),
         openSession("a", utc(2026, 3, 10, 10, 0),
                     {{utc(2026, 3, 10, 10, 0), utc(2026, 3, 10, 10, 20)},
                      {utc(2026, 3, 10, 10, 30), utc(2026, 3, 10, 10, 42)}},
                     {{utc(2026, 3, 10, 10, 0), utc(2026, 3, 10, 10, 50)}}),
         utc(2026, 3, 10, 10, 42)},
        {"only focus time", utc(2026, 3, 10, 12, 0),
         openSession("b", utc(2026, 3, 10, 10, 0), {},
                     {{utc(2026, 3, 10, 10, 0), utc(2026, 3, 10, 10, 5)}}),
         utc(2026, 3, 10, 10, 5)},
        {"no ranges at all", utc(2026, 3, 10, 12, 0), openSession("c", utc(2026, 3, 10, 10, 0), {}),
         utc(2026, 3, 10, 10, 0)},
        {"the clock went back", utc(2026, 3, 10, 10, 50),
         openSession("d", utc(2026, 3, 10, 10, 0),
                     {{utc(2026, 3, 10, 10, 0), utc(2026, 3, 10, 11, 0)}}),
         utc(2026, 3, 10, 10, 50)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fakes::CapturingLogSink::Scope log;
        EngineHarness harness(c.now);
        const SessionRepository sessions(harness.store);
        const DailyAggregateRepository aggregates(harness.store);
        sessions.insert(c.left);
        // A stale row the full rebuild must replace.
        aggregates.upsert(DailyAggregate{.dayKey = "2026-03-01",
                                         .date = utc(2026, 3, 1),
                                         .wordsAdded = 5,
                                         .wordsRemoved = 0,
                                         .netWords = 5,
                                         .activeSeconds = 9,
                                         .focusSeconds = 9,
                                         .sessionCount = 1,
                                         .projectCount = 0});
        const auto engine = harness.make();
        engine->start();

        const std::optional<Session> closed = sessions.find(c.left.id);
        ASSERT_TRUE(closed);
        EXPECT_EQ(closed->endedAt, c.expectedEnd);
        EXPECT_TRUE(closed->isRecovered);
        EXPECT_EQ(closed->activeRanges, c.left.activeRanges);
        EXPECT_TRUE(sessions.openSessions().empty());
        EXPECT_FALSE(aggregates.find("2026-03-01"));
        EXPECT_EQ(aggregates.all(),
                  DailyAggregateBuilder(harness.calendar).aggregates(sessions.all()));
        const auto entries = log.sink().entries();
        EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const auto& entry) {
            return entry.category == "tracking" && entry.level == LogLevel::error &&
                   entry.message == "Recovered open session started at 2026-03-10T10:00:00Z";
        }));
    }
}

TEST(TrackingEngine, TwoSessionsLeftOpenAreBothClosedInOrder) {
    fakes::CapturingLogSink::Scope log;
    EngineHarness harness(utc(2026, 3, 11, 9, 0));
    const SessionRepository sessions(harness.store);
    sessions.insert(openSession("late", utc(2026, 3, 10, 20, 0),
                                {{utc(2026, 3, 10, 20, 0), utc(2026, 3, 10, 20, 30)}}));
    sessions.insert(openSession("early", utc(2026, 3, 10, 8, 0),
                                {{utc(2026, 3, 10, 8, 0), utc(2026, 3, 10, 8, 30)}}));
    harness.make()->start();

    EXPECT_TRUE(sessions.openSessions().empty());
    std::vector<std::string> recovered;
    for (const auto& entry : log.sink().entries()) {
        if (entry.message.starts_with("Recovered open session")) {
            recovered.push_back(entry.message);
        }
    }
    EXPECT_EQ(recovered,
              (std::vector<std::string>{"Recovered open session started at 2026-03-10T08:00:00Z",
                                        "Recovered open session started at 2026-03-10T20:00:00Z"}));
    EXPECT_EQ(DailyAggregateRepository(harness.store).find("2026-03-10")->sessionCount, 2);
}

TEST(TrackingEngine, AStartWithNoOpenSessionLeavesTheAggregatesAlone) {
    EngineHarness harness;
    const SessionRepository sessions(harness.store);
    const DailyAggregateRepository aggregates(harness.store);
    Session done = openSession("done", utc(2026, 3, 9, 10, 0),
                               {{utc(2026, 3, 9, 10, 0), utc(2026, 3, 9, 10, 30)}});
    done.endedAt = utc(2026, 3, 9, 10, 30);
    sessions.insert(done);
    const DailyAggregate stale{.dayKey = "2026-03-01",
                               .date = utc(2026, 3, 1),
                               .wordsAdded = 0,
                               .wordsRemoved = 0,
                               .netWords = 0,
                               .activeSeconds = 1,
                               .focusSeconds = 1,
                               .sessionCount = 1,
                               .projectCount = 0};
    aggregates.upsert(stale);
    harness.make()->start();
    EXPECT_EQ(aggregates.all(), std::vector<DailyAggregate>{stale});
}

TEST(TrackingEngine, DroppingTheLastReferenceWithWorkQueuedIsClean) {
    EngineHarness harness;
    auto engine = harness.startedWithManualSession();
    // A sleep report queued on the engine's queue, callbacks waiting on the main thread.
    harness.factory->monitors->onWillSleep(harness.clock->now());
    ASSERT_GT(harness.queue->pendingCount(), 0u);
    const std::weak_ptr<TrackingEngine> weak = engine;
    engine.reset();
    harness.engine.reset();
    EXPECT_TRUE(weak.expired());

    harness.queue->runPending();
    harness.queue->advance(60);  // the timers went with the engine
    EXPECT_EQ(harness.queue->activeTimerCount(), 0u);
    EXPECT_EQ(harness.takeCalls(), Calls{});
}

TEST(TrackingEngine, TheLastReferenceMayGoInsideQueuedWork) {
    EngineHarness harness;
    auto engine = harness.make();
    engine->start();
    harness.engine.reset();
    harness.queue->post([engine = std::move(engine)]() mutable { engine.reset(); });
    harness.queue->runPending();
    harness.queue->advance(10);
    EXPECT_EQ(harness.queue->activeTimerCount(), 0u);
}

TEST(TrackingEngine, AStoreThatKeepsFailingIsLoggedAtABoundedRate) {
    fakes::CapturingLogSink::Scope log;
    EngineHarness harness;
    const auto engine = harness.startedWithManualSession();
    harness.database->failing = true;

    // Twenty failing checkpoints, pause and resume writes and a failing flush every few
    // seconds for ten minutes.
    for (int minute = 0; minute < 10; ++minute) {
        engine->pauseSession();
        engine->resumeSession();
        harness.queue->advance(60);
    }
    engine->stopSession();

    std::vector<std::string> failures;
    for (const auto& entry : log.sink().entries()) {
        if (entry.category == "tracking" && entry.message.starts_with("Store failure")) {
            failures.push_back(entry.message);
        }
    }
    EXPECT_GE(failures.size(), 2u);
    EXPECT_LE(failures.size(), 11u);
    EXPECT_NE(failures.back().find("more since the last report"), std::string::npos);
    // The engine carried on in memory.
    EXPECT_EQ(engine->snapshot().state, SessionState::idle);
}

}  // namespace
}  // namespace lexmoor
