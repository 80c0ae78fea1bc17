#include "tracking/linux/AsioSerialQueue.h"

#include <pthread.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <latch>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "fakes/CapturingLogSink.h"
#include "model/LexmoorError.h"

namespace lexmoor {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

constexpr const char* kEngineLabel = "com.lexmoor.engine";

std::string currentThreadName() {
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

// Counts down a latch when destroyed: shows when the last copy of some queued work is gone.
struct Sentinel {
    explicit Sentinel(std::latch& gone) : gone(gone) {}
    ~Sentinel() { gone.count_down(); }
    Sentinel(const Sentinel&) = delete;
    Sentinel& operator=(const Sentinel&) = delete;
    std::latch& gone;
};

TEST(AsioSerialQueue, ThreadNameFitsLinuxLimit) {
    const std::pair<const char*, const char*> cases[] = {
        {"com.lexmoor.engine", "lexmoor.engine"},
        {"com.lexmoor.sprint", "lexmoor.sprint"},
        {"com.lexmoor.script-runner", "script-runner"},
        {"short", "short"},
        {"exactly.fifteen", "exactly.fifteen"},
        {"com.example.averyverylongpart", "averyverylongpa"},
        {"averyveryverylongname.", "averyveryverylo"},
        // "ü" is two bytes: cutting at 15 would split it.
        {"abcdefghijklmnü", "abcdefghijklmn"},
        {"", ""},
    };
    for (const auto& [label, name] : cases) {
        SCOPED_TRACE(label);
        EXPECT_EQ(AsioSerialQueue::threadNameFor(label), name);
    }
}

TEST(AsioSerialQueue, NextDeadlineKeepsTheGridAndSkipsMissedPoints) {
    struct Case {
        const char* name;
        std::chrono::milliseconds now;
        std::chrono::milliseconds next;
    };
    // A 2 s timer whose last deadline was at 2 s.
    const Case cases[] = {
        {"on time", 2'010ms, 4'000ms},
        {"just before the next point", 3'999ms, 4'000ms},
        {"exactly on the next point", 4'000ms, 6'000ms},
        {"queue blocked for 20 s", 22'500ms, 24'000ms},
    };
    const SteadyClock::time_point origin;
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(AsioSerialQueue::nextDeadline(origin + 2s, 2s, origin + entry.now),
                  origin + entry.next);
    }
}

TEST(ConcurrencyAsioSerialQueue, PostedWorkRunsInOrderPerPoster) {
    AsioSerialQueue queue(kEngineLabel);
    constexpr int kPosters = 4;
    constexpr int kPerPoster = 500;
    std::vector<std::pair<int, int>> ran;  // queue thread only
    {
        std::vector<std::jthread> posters;
        for (int poster = 0; poster < kPosters; ++poster) {
            posters.emplace_back([&, poster] {
                for (int i = 0; i < kPerPoster; ++i) {
                    queue.post([&ran, poster, i] { ran.emplace_back(poster, i); });
                }
            });
        }
    }
    // sync queues behind everything posted before it.
    const auto seen = queue.syncResult([&] { return ran; });
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kPosters * kPerPoster));
    std::vector<int> next(kPosters, 0);
    for (const auto& [poster, i] : seen) {
        ASSERT_EQ(i, next[poster]) << "poster " << poster;
        ++next[poster];
    }
}

TEST(ConcurrencyAsioSerialQueue, SyncReturnsValuesAndRethrows) {
    AsioSerialQueue queue(kEngineLabel);
    EXPECT_EQ(queue.syncResult([] { return 42; }), 42);
    EXPECT_EQ(*queue.syncResult([] { return std::make_unique<int>(7); }), 7);
    try {
        queue.sync([] { throw LexmoorError::notFound("no session"); });
        ADD_FAILURE() << "sync did not rethrow";
    } catch (const LexmoorError& error) {
        EXPECT_EQ(error, LexmoorError::notFound("no session"));
    }
    EXPECT_THROW(queue.syncResult([]() -> int { throw std::runtime_error("failed"); }),
                 std::runtime_error);
    // A throwing sync leaves the queue serving.
    EXPECT_EQ(queue.syncResult([] { return 1; }), 1);
}

TEST(ConcurrencyAsioSerialQueue, IsCurrentLabelAndThreadName) {
    std::promise<bool> inPostedWork;  // outlives the queue, whose thread sets it
    AsioSerialQueue queue(kEngineLabel);
    AsioSerialQueue other("com.lexmoor.sprint");
    EXPECT_EQ(queue.label(), kEngineLabel);
    EXPECT_FALSE(queue.isCurrent());

    const auto [current, otherCurrent, name] = queue.syncResult(
        [&] { return std::tuple(queue.isCurrent(), other.isCurrent(), currentThreadName()); });
    EXPECT_TRUE(current);
    EXPECT_FALSE(otherCurrent);
    EXPECT_EQ(name, "lexmoor.engine");

    queue.post([&] { inPostedWork.set_value(queue.isCurrent()); });
    EXPECT_TRUE(inPostedWork.get_future().get());
}

TEST(ConcurrencyAsioSerialQueue, SyncFromTheQueuesOwnThreadNeverWaitsForItself) {
#ifdef NDEBUG
    fakes::CapturingLogSink::Scope logs;
    AsioSerialQueue queue(kEngineLabel);
    const bool ranInline = queue.syncResult([&] {
        bool ran = false;
        queue.sync([&] { ran = queue.isCurrent(); });
        return ran;
    });
    EXPECT_TRUE(ranInline);
    const auto entries = logs.sink().entries();
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const auto& entry) {
        return entry.category == "tracking" && entry.level == LogLevel::fault;
    }));
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            AsioSerialQueue queue(kEngineLabel);
            queue.sync([&] { queue.sync([] {}); });
        },
        "own thread");
#endif
}

TEST(ConcurrencyAsioSerialQueue, ThrowingWorkIsLoggedAndTheQueueCarriesOn) {
    fakes::CapturingLogSink::Scope logs;
    std::latch twice(1);
    AsioSerialQueue queue(kEngineLabel);
    queue.post([] { throw LexmoorError::invalidData("bad row"); });
    int firings = 0;  // queue thread only
    auto timer = queue.makeRepeatingTimer(0.001, [&] {
        if (++firings == 2) {
            twice.count_down();
        }
        throw std::runtime_error("tick failed");
    });
    twice.wait();  // the timer kept firing after its handler threw
    queue.sync([&] { timer->cancel(); });

    EXPECT_EQ(queue.syncResult([] { return 7; }), 7);
    const auto entries = logs.sink().entries();
    const auto errors = std::count_if(entries.begin(), entries.end(), [](const auto& entry) {
        return entry.category == "tracking" && entry.level == LogLevel::error &&
               entry.message.find("bad row") == std::string::npos;
    });
    EXPECT_GE(errors, 3);
}

TEST(ConcurrencyAsioSerialQueue, TimerFiresRepeatedlyUntilCancelled) {
    enum class Stop { cancelOnQueue, destroyOnQueue, cancelElsewhere, destroyElsewhere };
    const std::pair<Stop, const char*> cases[] = {
        {Stop::cancelOnQueue, "cancel on the queue"},
        {Stop::destroyOnQueue, "destroy on the queue"},
        {Stop::cancelElsewhere, "cancel from another thread"},
        {Stop::destroyElsewhere, "destroy from another thread"},
    };
    for (const auto& [stop, name] : cases) {
        SCOPED_TRACE(name);
        std::latch thrice(1);
        AsioSerialQueue queue(kEngineLabel);
        EXPECT_THROW(queue.makeRepeatingTimer(0, [] {}), LexmoorError);

        int firings = 0;  // queue thread only
        SteadyClock::time_point firstFiring;
        const auto created = SteadyClock::now();
        auto timer = queue.makeRepeatingTimer(0.002, [&] {
            if (++firings == 1) {
                firstFiring = SteadyClock::now();
            } else if (firings == 3) {
                thrice.count_down();
            }
        });
        thrice.wait();

        int atStop = 0;
        switch (stop) {
            case Stop::cancelOnQueue:
                queue.sync([&] {
                    timer->cancel();
                    atStop = firings;
                });
                break;
            case Stop::destroyOnQueue:
                queue.sync([&] {
                    timer.reset();
                    atStop = firings;
                });
                break;
            case Stop::cancelElsewhere:
                timer->cancel();
                atStop = queue.syncResult([&] { return firings; });
                break;
            case Stop::destroyElsewhere:
                timer.reset();
                atStop = queue.syncResult([&] { return firings; });
                break;
        }
        // Hold the queue on purpose past several periods: a timer still armed would be due.
        queue.sync([] { std::this_thread::sleep_for(10ms); });
        queue.sync([] {});
        EXPECT_EQ(queue.syncResult([&] { return firings; }), atStop);
        EXPECT_GE(atStop, 3);
        EXPECT_GE(queue.syncResult([&] { return firstFiring; }), created + 2ms);
    }
}

TEST(ConcurrencyAsioSerialQueue, AFiringAlreadyQueuedWhenCancelledDoesNothing) {
    std::latch checked(1);
    AsioSerialQueue queue(kEngineLabel);
    // Queue thread only.
    std::unique_ptr<RepeatingTimer> first;
    std::unique_ptr<RepeatingTimer> second;
    int firings = 0;
    queue.post([&] {
        const auto handler = [&] {
            if (++firings > 1) {
                return;
            }
            first->cancel();
            second->cancel();
            // Queued behind the other timer's completion, which is already waiting.
            queue.post([&] { checked.count_down(); });
        };
        first = queue.makeRepeatingTimer(0.001, handler);
        second = queue.makeRepeatingTimer(0.001, handler);
        // Block on purpose past both deadlines, so both completions are queued together.
        std::this_thread::sleep_for(5ms);
    });
    checked.wait();
    EXPECT_EQ(queue.syncResult([&] { return firings; }), 1);
}

TEST(ConcurrencyAsioSerialQueue, ATimerThatFellBehindFiresOnceThenKeepsItsPeriod) {
    constexpr auto kPeriod = 30ms;
    std::latch thrice(1);
    AsioSerialQueue queue(kEngineLabel);
    // Queue thread only until the timer is cancelled.
    std::unique_ptr<RepeatingTimer> timer;
    std::vector<SteadyClock::time_point> firings;
    SteadyClock::time_point created;
    SteadyClock::time_point unblocked;
    queue.post([&] {
        created = SteadyClock::now();
        timer = queue.makeRepeatingTimer(0.030, [&] {
            firings.push_back(SteadyClock::now());
            if (firings.size() == 3) {
                thrice.count_down();
            }
        });
        // Block on purpose through three deadlines.
        unblocked = created + 3 * kPeriod + kPeriod / 2;
        std::this_thread::sleep_until(unblocked);
    });
    thrice.wait();
    queue.sync([&] { timer->cancel(); });

    // Only lower bounds: a timer never fires before its deadline, however slow the machine.
    // Catch-up firings for the missed deadlines would all come before created + 4 periods.
    ASSERT_GE(firings.size(), 3u);
    // In microseconds after the timer was made, so a failure reads plainly.
    const auto at = [&](SteadyClock::time_point point) {
        return std::chrono::duration_cast<std::chrono::microseconds>(point - created).count();
    };
    const auto periods = [&](double count) {
        return std::chrono::duration_cast<std::chrono::microseconds>(count * kPeriod).count();
    };
    EXPECT_GE(at(firings[0]), at(unblocked));
    EXPECT_GE(at(firings[1]), periods(4));
    EXPECT_GE(at(firings[2]), periods(5));
}

TEST(ConcurrencyAsioSerialQueue, LastOwnerLettingGoInsideItsOwnTimerHandler) {
    // The engine's shape: it owns its queue and timer, handlers hold it weakly, and the last
    // strong reference can be the one a running handler took.
    struct Owner {
        Owner(std::latch& gone, bool& destroyedOnQueue)
            : sentinel(gone), destroyedOnQueue(destroyedOnQueue) {}
        ~Owner() { destroyedOnQueue = queue->isCurrent(); }
        Sentinel sentinel;  // destroyed last, after the queue
        bool& destroyedOnQueue;
        std::unique_ptr<SerialQueue> queue;
        std::unique_ptr<RepeatingTimer> tick;
    };
    std::latch gone(1);
    std::latch inHandler(1);
    std::latch released(1);
    bool destroyedOnQueue = false;  // written by ~Owner, read after `gone`
    auto owner = std::make_shared<Owner>(gone, destroyedOnQueue);
    owner->queue = std::make_unique<AsioSerialQueue>(kEngineLabel);
    owner->tick = owner->queue->makeRepeatingTimer(
        0.001, [weak = std::weak_ptr<Owner>(owner), &inHandler, &released] {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            inHandler.count_down();
            released.wait();
            // `self` is the last reference now: the owner, its timer and its queue go here.
        });
    inHandler.wait();
    owner.reset();
    released.count_down();
    gone.wait();
    EXPECT_TRUE(destroyedOnQueue);
}

TEST(ConcurrencyAsioSerialQueue, LastOwnerLettingGoInsidePostedWork) {
    std::latch gone(1);
    std::latch handedOver(1);
    std::shared_ptr<AsioSerialQueue> lastReference;  // handed to the queue's thread by the latch
    auto queue = std::make_shared<AsioSerialQueue>(kEngineLabel);
    queue->post([&, sentinel = std::make_shared<Sentinel>(gone)]() mutable {
        handedOver.wait();
        auto owner = std::move(lastReference);
        // Queued behind this work and never run: it goes with the io_context, on the
        // queue's thread, after this work returns.
        owner->post([sentinel] {});
        sentinel.reset();
        owner.reset();
    });
    // Handed over only once post() has returned: a caller keeps the queue alive during its
    // own calls.
    lastReference = std::move(queue);
    handedOver.count_down();
    gone.wait();
}

}  // namespace
}  // namespace lexmoor
