#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "fakes/FakeFrontmostApplicationMonitor.h"
#include "fakes/FakePermissionProvider.h"
#include "fakes/FakeSystemIdleProvider.h"
#include "fakes/FakeWritingApplicationAdapter.h"
#include "fakes/RecordingExecutor.h"
#include "model/CalendarTestSupport.h"
#include "services/SprintService.h"
#include "store/SprintRepository.h"
#include "store/StoreFixture.h"
#include "tracking/TrackingEngine.h"
#include "tracking/linux/SystemTrackingEngineFactory.h"

namespace lexmoor {
namespace {

// Generous: a passing run takes about a second, the first tick's wait.
constexpr auto kWatchdog = std::chrono::seconds(20);

// The engine and the sprint service each on their production queue, with a thread polling
// the sprint's snapshot and history, another starting and ending sprints, and the main thread
// running the callbacks. Run under ThreadSanitizer by the concurrency label.
TEST(ConcurrencySprintService, CommandsReadersTicksAndCallbacksOnRealQueues) {
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "DBUS_SYSTEM_BUS_ADDRESS"}) {
        unsetenv(name);
    }
    const auto database = makeMigratedDatabase();
    const auto clock = std::make_shared<MutableDateProvider>(testing::utc(2026, 3, 10, 10, 0));
    const auto executor = std::make_shared<fakes::RecordingExecutor>();
    const auto factory = std::make_shared<SystemTrackingEngineFactory>();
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
        .factory = factory,
        .ownBundleIdentifier = "com.quorvane.Quorvane",
    });
    engine->start();
    auto service = SprintService::create({.database = database,
                                          .engine = engine,
                                          .dateProvider = clock,
                                          .factory = factory,
                                          .mainExecutor = executor});
    std::atomic<int> changes{0};  // main thread writes, the test reads after joins
    service->setOnChange([&] {
        ++changes;
        (void)service->snapshot();
    });

    constexpr int kSprints = 30;
    std::atomic<bool> done{false};
    std::atomic<bool> commandsDone{false};
    std::thread reader([&] {
        while (!done.load()) {
            (void)service->snapshot();
            (void)service->history(5);
        }
    });
    std::thread commander([&] {
        for (int index = 0; index < kSprints; ++index) {
            EXPECT_TRUE(service->start(60, 100, std::nullopt, SessionType::drafting));
            clock->advance(20);
            if (index % 2 == 0) {
                service->finish();
            } else {
                service->cancel();
            }
        }
        commandsDone = true;
    });
    while (!commandsDone.load()) {
        executor->runAll();
    }
    commander.join();
    executor->runAll();
    EXPECT_EQ(changes.load(), 2 * kSprints);

    // One sprint left to its timer: its first tick arrives through the main thread.
    ASSERT_TRUE(service->start(600, std::nullopt, std::nullopt, SessionType::drafting));
    const auto deadline = std::chrono::steady_clock::now() + kWatchdog;
    while (changes.load() < 2 * kSprints + 2 && std::chrono::steady_clock::now() < deadline) {
        executor->runAll();
        std::this_thread::yield();
    }
    EXPECT_GE(changes.load(), 2 * kSprints + 2) << "no tick within the watchdog";
    EXPECT_TRUE(service->snapshot().isActive);
    done = true;
    reader.join();

    // Dropped with its timer armed: the row waits for the next service's recovery.
    service.reset();
    executor->runAll();
    EXPECT_EQ(SprintRepository(database).running().size(), 1u);
    service = SprintService::create({.database = database,
                                     .engine = engine,
                                     .dateProvider = clock,
                                     .factory = factory,
                                     .mainExecutor = executor});
    EXPECT_TRUE(SprintRepository(database).running().empty());
    EXPECT_EQ(SprintRepository(database).count(), kSprints + 1);
    service->stop();
    engine->stop();
    executor->runAll();
}

}  // namespace
}  // namespace lexmoor
