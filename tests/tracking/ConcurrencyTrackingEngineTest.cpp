#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>

#include "fakes/FakeFrontmostApplicationMonitor.h"
#include "fakes/FakePermissionProvider.h"
#include "fakes/FakeSystemIdleProvider.h"
#include "fakes/FakeWritingApplicationAdapter.h"
#include "fakes/RecordingExecutor.h"
#include "model/CalendarTestSupport.h"
#include "store/SessionRepository.h"
#include "store/StoreFixture.h"
#include "tracking/TrackingEngine.h"
#include "tracking/linux/SystemTrackingEngineFactory.h"

namespace lexmoor {
namespace {

// The production queue on its own thread, with commands, snapshot readers and the main
// thread's callbacks running at once. Built with no display and no bus in the environment:
// nothing the engine makes connects before start(). Run under ThreadSanitizer with
// `cmake --preset tsan && cmake --build --preset tsan && ctest --preset tsan -L concurrency`.
TEST(ConcurrencyTrackingEngine, CommandsReadersAndCallbacksOnARealQueue) {
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "DBUS_SYSTEM_BUS_ADDRESS"}) {
        unsetenv(name);
    }
    const auto database = makeMigratedDatabase();
    const auto clock = std::make_shared<MutableDateProvider>(testing::utc(2026, 3, 10, 10, 0));
    const auto executor = std::make_shared<fakes::RecordingExecutor>();
    auto engine = TrackingEngine::create({
        .database = database,
        .permissionProvider = std::make_shared<fakes::FakePermissionProvider>(),
        .dateProvider = clock,
        .registry = std::make_shared<fakes::FakeAdapterProvider>(),
        .idleProvider = std::make_shared<fakes::FakeSystemIdleProvider>(),
        .projectResolver = nullptr,
        .calendarContext = testing::calendarIn("UTC"),
        .frontmostMonitor = std::make_shared<fakes::FakeFrontmostApplicationMonitor>(),
        .mainExecutor = executor,
        .factory = std::make_shared<SystemTrackingEngineFactory>(),
        .ownBundleIdentifier = "com.quorvane.Quorvane",
    });
    std::atomic<int> changes{0};
    std::atomic<int> ended{0};
    engine->setOnChange([&changes] { ++changes; });
    engine->setOnSessionEnded([&ended] { ++ended; });
    engine->start();

    constexpr int kSessions = 40;
    std::atomic<bool> done{false};
    std::atomic<bool> commandsDone{false};
    std::thread reader([&] {
        while (!done.load()) {
            (void)engine->snapshot();
            (void)engine->todayAggregate();
        }
    });
    std::thread commander([&] {
        for (int index = 0; index < kSessions; ++index) {
            engine->startManualSession(std::nullopt, SessionType::drafting, std::nullopt);
            clock->advance(30);
            engine->pauseSession();
            engine->resumeSession();
            clock->advance(30);
            engine->stopSession();
        }
        commandsDone = true;
    });
    // The main thread runs the callbacks as they come.
    while (!commandsDone.load()) {
        executor->runAll();
    }
    commander.join();
    done = true;
    reader.join();
    engine->stop();
    executor->runAll();

    EXPECT_EQ(ended.load(), kSessions);
    EXPECT_EQ(SessionRepository(database).count(), kSessions);
    EXPECT_EQ(engine->todayAggregate()->sessionCount, kSessions);
    EXPECT_FALSE(engine->snapshot().isRunning);
    EXPECT_GT(changes.load(), kSessions);
    engine.reset();  // joins the queue's thread
}

}  // namespace
}  // namespace lexmoor
