#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "model/ActivityEvent.h"
#include "services/BackupService.h"
#include "services/BackupTestSupport.h"
#include "services/ServicesHarness.h"
#include "store/ActivityEventRepository.h"
#include "store/SessionRepository.h"
#include "support/HostTimeZone.h"

namespace lexmoor {
namespace {

namespace fs = std::filesystem;
using testing::countIn;
using testing::integrityOf;

// The engine's queue commits a session with its activity event while the main thread takes
// backups on the same connection: every copy is one committed state, never a session
// without its event.
TEST(ConcurrencyBackupService, EveryCopyIsOneCommittedState) {
    HostTimeZone zone;
    zone.set("UTC");
    testing::FileScope scope;
    const auto service = scope.backups();
    std::atomic<bool> stop{false};
    std::atomic<int> committed{0};
    std::thread writer([&] {
        const SessionRepository sessions(scope.database, scope.clock);
        const ActivityEventRepository events(scope.database, scope.clock);
        for (int index = 0; !stop.load(); ++index) {
            const std::string id = "session-" + std::to_string(index);
            const Date start = testing::utc(2024, 6, 7) + index;
            scope.database->transaction([&] {
                sessions.insert(testing::ServicesHarness::closedSession(id, start, 1));
                events.insert(ActivityEvent{.id = "event-" + std::to_string(index),
                                            .timestamp = start,
                                            .eventType = ActivityEventType::sessionStarted,
                                            .sessionID = id});
            });
            committed.fetch_add(1);
        }
    });
    while (committed.load() == 0) {
        std::this_thread::yield();
    }

    std::vector<fs::path> copies;
    for (int run = 0; run < 50; ++run) {
        copies.push_back(service->createBackup("manual"));
    }
    stop = true;
    writer.join();

    std::int64_t largest = 0;
    for (const fs::path& copy : copies) {
        SCOPED_TRACE(copy.filename().string());
        ASSERT_EQ(integrityOf(copy), "ok");
        const std::int64_t sessions = countIn(copy, "sessions");
        EXPECT_EQ(countIn(copy, "activity_events"), sessions);
        EXPECT_GE(sessions, largest);
        largest = sessions;
    }
    EXPECT_GT(largest, 0);
}

}  // namespace
}  // namespace lexmoor
