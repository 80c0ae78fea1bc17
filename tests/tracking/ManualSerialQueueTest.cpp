#include "fakes/ManualSerialQueue.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/LexmoorError.h"

namespace lexmoor {
namespace {

using fakes::ManualSerialQueue;
using Entry = std::pair<std::string, double>;  // what ran, at which virtual second

TEST(ManualSerialQueue, TimersFireInDeadlineOrderInterleavedWithPostedWork) {
    // The engine's three periods. At a shared deadline the firings queue in the order the
    // timers were made; work a handler posts queues behind them.
    std::vector<Entry> expected;
    for (int second = 1; second <= 60; ++second) {
        const bool tick = second % 2 == 0;
        const bool flush = second % 5 == 0;
        if (tick) {
            expected.emplace_back("tick", second);
        }
        if (flush) {
            expected.emplace_back("flush", second);
        }
        if (second % 30 == 0) {
            expected.emplace_back("checkpoint", second);
        }
        if (flush) {
            expected.emplace_back("after flush", second);
        }
    }

    struct Steps {
        const char* name;
        std::vector<double> seconds;
    };
    const Steps stepPatterns[] = {
        {"one step", {60}},
        {"half seconds", std::vector<double>(120, 0.5)},
        {"uneven", {7, 7, 7, 7, 7, 7, 7, 7, 4}},
    };
    for (const auto& steps : stepPatterns) {
        SCOPED_TRACE(steps.name);
        const Date start(1'715'083'200.0);
        auto clock = std::make_shared<MutableDateProvider>(start);
        ManualSerialQueue queue(clock);
        std::vector<Entry> ran;
        const auto record = [&](const char* what) {
            EXPECT_TRUE(queue.isCurrent());
            EXPECT_EQ(clock->now(), start + queue.elapsed()) << what;
            ran.emplace_back(what, queue.elapsed());
        };
        auto tick = queue.makeRepeatingTimer(2, [&] { record("tick"); });
        auto flush = queue.makeRepeatingTimer(5, [&] {
            record("flush");
            queue.post([&] { record("after flush"); });
        });
        auto checkpoint = queue.makeRepeatingTimer(30, [&] { record("checkpoint"); });

        for (double step : steps.seconds) {
            queue.advance(step);
        }

        EXPECT_EQ(ran, expected);
        const auto firings = [&](const std::string& name) {
            return std::count_if(ran.begin(), ran.end(),
                                 [&](const Entry& entry) { return entry.first == name; });
        };
        EXPECT_EQ(firings("tick"), 30);
        EXPECT_EQ(firings("flush"), 12);
        EXPECT_EQ(firings("checkpoint"), 2);
        EXPECT_EQ(queue.now(), start + 60.0);
        EXPECT_EQ(queue.pendingCount(), 0u);
        EXPECT_FALSE(queue.isCurrent());
    }
}

TEST(ManualSerialQueue, FirstFiringComesOnePeriodAfterTheTimerIsMade) {
    ManualSerialQueue queue;
    queue.advance(1);
    std::vector<double> firings;
    auto timer = queue.makeRepeatingTimer(2, [&] { firings.push_back(queue.elapsed()); });
    queue.advance(1.5);
    EXPECT_TRUE(firings.empty());
    queue.advance(0.5);
    queue.advance(4);
    EXPECT_EQ(firings, (std::vector<double>{3, 5, 7}));
}

TEST(ManualSerialQueue, AHandlerCanCancelOrDestroyItsOwnTimer) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroy" : "cancel");
        ManualSerialQueue queue;
        int firings = 0;
        std::unique_ptr<RepeatingTimer> timer;
        timer = queue.makeRepeatingTimer(2, [&] {
            if (++firings == 3) {
                if (destroy) {
                    timer.reset();
                } else {
                    timer->cancel();
                }
            }
        });
        queue.advance(60);
        EXPECT_EQ(firings, 3);
        EXPECT_EQ(queue.activeTimerCount(), 0u);
    }
}

TEST(ManualSerialQueue, AFiringAlreadyDueWhenCancelledDoesNothing) {
    // Both firings are queued at second 2; the first to run stops the other.
    ManualSerialQueue queue;
    int tickFirings = 0;
    int checkpointFirings = 0;
    std::unique_ptr<RepeatingTimer> checkpoint;
    auto tick = queue.makeRepeatingTimer(2, [&] {
        ++tickFirings;
        checkpoint->cancel();
    });
    checkpoint = queue.makeRepeatingTimer(2, [&] { ++checkpointFirings; });
    queue.advance(10);
    EXPECT_EQ(tickFirings, 5);
    EXPECT_EQ(checkpointFirings, 0);
    EXPECT_EQ(queue.activeTimerCount(), 1u);
}

TEST(ManualSerialQueue, TimersFollowTheQueuesTimeWhenTheClockIsSetBack) {
    const Date start(1'715'083'200.0);
    auto clock = std::make_shared<MutableDateProvider>(start);
    ManualSerialQueue queue(clock);
    std::vector<Date> seen;
    auto timer = queue.makeRepeatingTimer(2, [&] { seen.push_back(clock->now()); });
    queue.advance(1);
    clock->set(start - 3600.0);
    queue.advance(1);
    EXPECT_EQ(seen, (std::vector<Date>{start - 3599.0}));
}

TEST(ManualSerialQueue, SyncRunsQueuedWorkFirstAndRethrows) {
    ManualSerialQueue queue;
    std::vector<std::string> ran;
    queue.post([&] { ran.push_back("posted"); });
    queue.sync([&] {
        EXPECT_TRUE(queue.isCurrent());
        ran.push_back("sync");
        queue.post([&] { ran.push_back("posted by sync"); });
    });
    EXPECT_EQ(ran, (std::vector<std::string>{"posted", "sync"}));
    EXPECT_FALSE(queue.isCurrent());
    EXPECT_EQ(queue.runPending(), 1u);

    EXPECT_EQ(queue.syncResult([] { return 42; }), 42);
    EXPECT_EQ(*queue.syncResult([] { return std::make_unique<int>(7); }), 7);
    EXPECT_THROW(queue.sync([] { throw LexmoorError::notFound("no session"); }), LexmoorError);
    EXPECT_FALSE(queue.isCurrent());
    EXPECT_EQ(queue.elapsed(), 0.0);
}

TEST(ManualSerialQueue, NestedSyncIsReportedAndRunsInline) {
    ManualSerialQueue queue;
    bool ran = false;
    EXPECT_NONFATAL_FAILURE(queue.sync([&] { queue.sync([&] { ran = true; }); }), "own work");
    EXPECT_TRUE(ran);
}

TEST(ManualSerialQueue, RejectsPeriodsNoClockCanKeep) {
    const double invalid[] = {0,
                              -2,
                              1e-10,
                              4e9,
                              std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity()};
    ManualSerialQueue queue;
    for (double period : invalid) {
        SCOPED_TRACE(period);
        EXPECT_THROW(queue.makeRepeatingTimer(period, [] {}), LexmoorError);
    }
    EXPECT_NO_THROW(queue.makeRepeatingTimer(1e-9, [] {}));
    EXPECT_NO_THROW(queue.makeRepeatingTimer(86'400, [] {}));
}

}  // namespace
}  // namespace lexmoor

namespace lexmoor {
namespace {

TEST(ManualSerialQueue, QueuesOnOneTimelineShareTheClockAndFireInDeadlineOrder) {
    const Date start(1'715'083'200.0);
    fakes::ManualSerialQueue engine(std::make_shared<MutableDateProvider>(start));
    fakes::ManualSerialQueue sprint(engine);
    ASSERT_EQ(sprint.clock(), engine.clock());

    std::vector<std::pair<std::string, double>> ran;
    auto engineTimer = engine.makeRepeatingTimer(2.0, [&] {
        EXPECT_TRUE(engine.isCurrent());
        ran.emplace_back("engine", engine.elapsed());
    });
    auto sprintTimer = sprint.makeRepeatingTimer(1.5, [&] {
        EXPECT_TRUE(sprint.isCurrent());
        EXPECT_FALSE(engine.isCurrent());
        // A service's work waits for the engine's queue, as the real ones do.
        engine.sync([&] { ran.emplace_back("sprint into engine", engine.elapsed()); });
    });

    // Either queue moves the one timeline; the clock moves once per second of it.
    sprint.advance(3);
    engine.advance(3);
    EXPECT_EQ(engine.now(), start + 6.0);
    EXPECT_EQ(sprint.elapsed(), 6.0);
    const std::vector<std::pair<std::string, double>> expected{
        {"sprint into engine", 1.5}, {"engine", 2.0}, {"sprint into engine", 3.0}, {"engine", 4.0},
        {"sprint into engine", 4.5}, {"engine", 6.0}, {"sprint into engine", 6.0},
    };
    EXPECT_EQ(ran, expected);
}

}  // namespace
}  // namespace lexmoor
