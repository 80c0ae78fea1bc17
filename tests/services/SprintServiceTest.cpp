#include "services/SprintService.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fakes/CapturingLogSink.h"
#include "fakes/RecordingDatabase.h"
#include "services/SprintHarness.h"
#include "store/SessionRepository.h"
#include "store/SprintRepository.h"

namespace lexmoor {
namespace {

using testing::SprintHarness;
using Status = Sprint::Status;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

std::optional<Session> sessionOf(SprintHarness& harness, const Sprint& sprint) {
    return SessionRepository(harness.engine.store).find(*sprint.sessionID);
}

TEST(SprintService, ASprintLastsAtLeastAMinuteAndNeedsAFiniteDuration) {
    const struct {
        double duration;
        std::optional<double> planned;  // absent: refused
    } cases[] = {
        {0, 60},
        {30, 60},
        {59, 60},
        {60, 60},
        {90.5, 90.5},
        {std::nan(""), std::nullopt},
        {kInfinity, std::nullopt},
        {-kInfinity, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration);
        SprintHarness harness;
        const auto service = harness.started();
        const bool started =
            service->start(c.duration, std::nullopt, std::nullopt, SessionType::drafting);
        EXPECT_EQ(started, c.planned.has_value());
        EXPECT_EQ(harness.takeChanges(), started ? 1 : 0);
        if (!c.planned) {
            EXPECT_TRUE(harness.rows().empty());
            EXPECT_FALSE(service->snapshot().isActive);
            continue;
        }
        ASSERT_EQ(harness.rows().size(), 1u);
        EXPECT_EQ(harness.rows()[0].plannedSeconds, *c.planned);
        EXPECT_EQ(service->snapshot().remainingSeconds, *c.planned);
    }
}

TEST(SprintService, AStoppedEngineStartsNothing) {
    SprintHarness harness;
    harness.engine.make();
    const auto service = harness.make();
    EXPECT_FALSE(service->start(1'500, 100, std::nullopt, SessionType::drafting));
    EXPECT_TRUE(harness.rows().empty());
    EXPECT_EQ(harness.takeChanges(), 0);
    EXPECT_EQ(harness.queue->activeTimerCount(), 0u);
}

TEST(SprintService, TwentyFiveMinutesCountDownOnceASecondAndTakeTheSessionsFigures) {
    SprintHarness harness;
    const auto service = harness.started();
    const Date start = harness.engine.clock->now();
    ASSERT_TRUE(service->start(25 * 60, 500, std::nullopt, SessionType::drafting));
    EXPECT_EQ(harness.takeChanges(), 1);
    const Sprint running = *service->snapshot().sprint;
    EXPECT_EQ(running.sessionID, harness.engine.engine->snapshot().currentSessionID);
    EXPECT_EQ(running.startedAt, start);
    EXPECT_EQ(harness.rows(), std::vector<Sprint>{running});

    for (int second = 1; second < 1'500; ++second) {
        if (second == 100) {
            harness.setWords(1'250);
        }
        harness.queue->advance(1);
        ASSERT_EQ(harness.takeChanges(), 1) << "at " << second << " s";
        if (second == 750) {
            const SprintSnapshot half = service->snapshot();
            EXPECT_TRUE(half.isActive);
            EXPECT_EQ(half.elapsedSeconds, 750);
            EXPECT_EQ(half.remainingSeconds, 750);
            EXPECT_EQ(half.progress, 0.5);
            EXPECT_EQ(half.netWords, 250);
            EXPECT_EQ(half.targetProgress, 0.5);
        }
    }
    EXPECT_TRUE(service->snapshot().isActive);
    harness.queue->advance(1);
    EXPECT_EQ(harness.takeChanges(), 1);

    EXPECT_FALSE(service->snapshot().isActive);
    EXPECT_EQ(harness.queue->activeTimerCount(), 0u);
    EXPECT_FALSE(harness.engine.engine->snapshot().isSessionOpen());
    const Sprint done = harness.rows().at(0);
    const Session session = *sessionOf(harness, done);
    EXPECT_EQ(done.status, Status::completed);
    EXPECT_EQ(done.endedAt, start + 1'500);
    EXPECT_EQ(done.netWords, 250);
    EXPECT_EQ(done.netWords, session.netWordChange);
    EXPECT_EQ(done.activeSeconds, session.activeSeconds);
    EXPECT_GT(done.activeSeconds, 0);
    harness.queue->advance(10);
    EXPECT_EQ(harness.takeChanges(), 0) << "an ended sprint is quiet";
}

TEST(SprintService, TheSprintFollowsItsOwnSession) {
    const struct {
        const char* name;
        std::function<void(SprintHarness&)> at600;
        bool completesAt601;
    } cases[] = {
        {"session stopped", [](SprintHarness& h) { h.engine.engine->stopSession(); }, true},
        {"session paused", [](SprintHarness& h) { h.engine.engine->pauseSession(); }, false},
        {"session replaced by another",
         [](SprintHarness& h) {
             h.engine.engine->startManualSession(std::nullopt, SessionType::editing, std::nullopt);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SprintHarness harness;
        const auto service = harness.started();
        const Date start = harness.engine.clock->now();
        ASSERT_TRUE(service->start(1'500, std::nullopt, std::nullopt, SessionType::drafting));
        harness.setWords(1'040);
        harness.queue->advance(600);
        c.at600(harness);
        const auto openAfter = harness.engine.engine->snapshot().currentSessionID;
        harness.queue->advance(1);

        const Sprint sprint = harness.rows().at(0);
        EXPECT_EQ(service->snapshot().isActive, !c.completesAt601);
        if (!c.completesAt601) {
            EXPECT_EQ(sprint.status, Status::running);
            continue;
        }
        EXPECT_EQ(sprint.status, Status::completed);
        EXPECT_EQ(sprint.endedAt, start + 601);
        EXPECT_EQ(sprint.netWords, 40);
        EXPECT_EQ(sprint.activeSeconds, sessionOf(harness, sprint)->activeSeconds);
        // Another session the writer opened is not the sprint's to end.
        EXPECT_EQ(harness.engine.engine->snapshot().currentSessionID, openAfter);
    }
}

TEST(SprintService, ADiscardedSessionGivesTheLastWordsAndNeverNegativeTime) {
    SprintHarness harness;
    const auto service = harness.started();
    ASSERT_TRUE(service->start(1'500, std::nullopt, std::nullopt, SessionType::drafting));
    harness.queue->advance(30);
    // A clock set back an hour; an unchanged count makes the engine discard the session.
    harness.engine.clock->set(harness.engine.clock->now() - 3'600);
    service->cancel();
    EXPECT_EQ(harness.takeChanges(), 32) << "start, 30 ticks, cancel";

    const Sprint sprint = harness.rows().at(0);
    EXPECT_FALSE(sessionOf(harness, sprint)) << "the engine kept a session without words";
    EXPECT_EQ(sprint.status, Status::cancelled);
    EXPECT_EQ(sprint.netWords, 0);
    EXPECT_EQ(sprint.activeSeconds, 0);
}

TEST(SprintService, TargetProgress) {
    const struct {
        std::optional<std::int64_t> target;
        std::int64_t words;
        std::optional<double> progress;
    } cases[] = {
        {std::nullopt, 1'600, std::nullopt},
        {0, 1'600, 0.0},
        {-5, 1'600, 0.0},
        {500, 1'600, 1.0},
        {500, 950, -0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        SprintHarness harness;
        const auto service = harness.started();
        ASSERT_TRUE(service->start(1'500, c.target, std::nullopt, SessionType::drafting));
        harness.setWords(c.words);
        harness.queue->advance(21);  // past the engine's longest sampling interval
        EXPECT_EQ(service->snapshot().netWords, c.words - 1'000);
        EXPECT_EQ(service->snapshot().targetProgress, c.progress);
    }
}

TEST(SprintService, AClockSetBackShowsNoTimeElapsed) {
    SprintHarness harness;
    const auto service = harness.started();
    ASSERT_TRUE(service->start(300, std::nullopt, std::nullopt, SessionType::drafting));
    harness.engine.clock->set(harness.engine.clock->now() - 3'600);
    harness.queue->advance(1);
    const SprintSnapshot snapshot = service->snapshot();
    EXPECT_TRUE(snapshot.isActive);
    EXPECT_EQ(snapshot.elapsedSeconds, 0);
    EXPECT_EQ(snapshot.progress, 0);
    EXPECT_EQ(snapshot.remainingSeconds, 300);
}

TEST(SprintService, StartingAgainCancelsTheRunningSprint) {
    SprintHarness harness;
    const auto service = harness.started();
    ASSERT_TRUE(service->start(1'500, std::nullopt, std::nullopt, SessionType::drafting));
    harness.setWords(1'100);
    harness.queue->advance(100);
    harness.takeChanges();
    ASSERT_TRUE(service->start(900, std::nullopt, std::nullopt, SessionType::editing));
    EXPECT_EQ(harness.takeChanges(), 1);

    const auto rows = harness.rows();
    ASSERT_EQ(rows.size(), 2u);
    const Sprint& first = rows[1];
    EXPECT_EQ(first.status, Status::cancelled);
    EXPECT_EQ(first.endedAt, harness.engine.clock->now());
    EXPECT_EQ(first.netWords, 100);
    EXPECT_EQ(first.activeSeconds, sessionOf(harness, first)->activeSeconds);
    EXPECT_EQ(rows[0].status, Status::running);
    EXPECT_NE(rows[0].sessionID, first.sessionID);
    EXPECT_EQ(rows[0].sessionID, harness.engine.engine->snapshot().currentSessionID);
    EXPECT_EQ(harness.queue->activeTimerCount(), 1u);
}

TEST(SprintService, StaleRunningRowsAreCancelledAtConstruction) {
    SprintHarness harness;
    const Date now = harness.engine.clock->now();
    const SprintRepository repository(harness.engine.store);
    repository.insert(Sprint{.id = "open",
                             .plannedSeconds = 60,
                             .startedAt = now - 600,
                             .netWords = 12,
                             .activeSeconds = 30,
                             .createdAt = now - 600});
    repository.insert(Sprint{.id = "ended",
                             .plannedSeconds = 60,
                             .startedAt = now - 900,
                             .endedAt = now - 800,
                             .createdAt = now - 900});
    harness.started();

    const auto open = repository.find("open");
    EXPECT_EQ(open->status, Status::cancelled);
    EXPECT_EQ(open->endedAt, now);
    EXPECT_EQ(open->netWords, 12);
    EXPECT_EQ(open->activeSeconds, 30);
    const auto ended = repository.find("ended");
    EXPECT_EQ(ended->status, Status::cancelled);
    EXPECT_EQ(ended->endedAt, now - 800);
}

TEST(SprintService, EndingWithoutASprintPostsNothing) {
    SprintHarness harness;
    const auto service = harness.started();
    service->finish();
    service->cancel();
    service->stop();
    EXPECT_EQ(harness.takeChanges(), 0);
    EXPECT_TRUE(harness.rows().empty());
    EXPECT_EQ(harness.queue->activeTimerCount(), 0u);
}

TEST(SprintService, FinishCancelAndStopEndTheSprintAndItsSession) {
    const struct {
        const char* name;
        void (SprintService::*end)();
        Status status;
    } cases[] = {
        {"finish", &SprintService::finish, Status::completed},
        {"cancel", &SprintService::cancel, Status::cancelled},
        {"stop", &SprintService::stop, Status::cancelled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SprintHarness harness;
        const auto service = harness.started();
        ASSERT_TRUE(service->start(1'500, std::nullopt, std::nullopt, SessionType::drafting));
        harness.setWords(1'010);
        harness.queue->advance(30);
        harness.takeChanges();
        ((*service).*c.end)();
        EXPECT_EQ(harness.takeChanges(), 1);
        EXPECT_EQ(harness.rows().at(0).status, c.status);
        EXPECT_EQ(harness.rows().at(0).netWords, 10);
        EXPECT_FALSE(harness.engine.engine->snapshot().isSessionOpen());
        EXPECT_EQ(harness.queue->activeTimerCount(), 0u);
        EXPECT_FALSE(service->snapshot().isActive);
    }
}

TEST(SprintService, TicksTouchNoStore) {
    SprintHarness harness;
    harness.engine.started();
    const auto recording = std::make_shared<fakes::RecordingDatabase>(harness.engine.store);
    const auto service = harness.make(recording);
    ASSERT_TRUE(service->start(1'500, 100, std::nullopt, SessionType::drafting));
    const std::size_t before = recording->statements().size();
    harness.queue->advance(60);
    EXPECT_EQ(harness.takeChanges(), 61);
    EXPECT_EQ(recording->statements().size(), before);
}

TEST(SprintService, ADroppedServiceCancelsItsTimerAndLeavesItsRowToRecovery) {
    SprintHarness harness;
    auto service = harness.started();
    ASSERT_TRUE(service->start(1'500, std::nullopt, std::nullopt, SessionType::drafting));
    harness.service.reset();
    service.reset();
    harness.queue->advance(5);
    EXPECT_EQ(harness.queue->activeTimerCount(), 0u);
    EXPECT_EQ(harness.takeChanges(), 0) << "start's callback finds no service";
    EXPECT_EQ(harness.rows().at(0).status, Status::running);

    harness.make();
    EXPECT_EQ(harness.rows().at(0).status, Status::cancelled);
}

TEST(SprintService, CallsFromTheEnginesQueueAreRefused) {
    SprintHarness harness;
    const auto service = harness.started();
#ifdef NDEBUG
    fakes::CapturingLogSink::Scope logs;
    bool started = true;
    harness.engine.queue->post(
        [&] { started = service->start(60, std::nullopt, std::nullopt, SessionType::drafting); });
    harness.engine.queue->runPending();
    EXPECT_FALSE(started);
    EXPECT_TRUE(harness.rows().empty());
    const auto entries = logs.sink().entries();
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const auto& entry) {
        return entry.category == "tracking" && entry.level == LogLevel::fault;
    }));
#else
    EXPECT_DEATH(
        {
            harness.engine.queue->post([&] { service->finish(); });
            harness.engine.queue->runPending();
        },
        "engine's queue");
#endif
}

}  // namespace
}  // namespace lexmoor
