#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "fakes/FakeFrontmostApplicationMonitor.h"
#include "fakes/FakePermissionProvider.h"
#include "fakes/FakeSystemIdleProvider.h"
#include "fakes/FakeTrackingEngineFactory.h"
#include "fakes/FakeWritingApplicationAdapter.h"
#include "fakes/ManualSerialQueue.h"
#include "fakes/RecordingExecutor.h"
#include "model/CalendarTestSupport.h"
#include "store/Database.h"
#include "store/StoreFixture.h"
#include "tracking/TrackingEngine.h"

namespace lexmoor::testing {

// Passes every call to a real database until told to fail; then every statement throws, as
// a full disk or a locked file would.
class FailingDatabase final : public Database {
  public:
    explicit FailingDatabase(std::shared_ptr<Database> inner) : inner_(std::move(inner)) {}

    std::atomic<bool> failing{false};

    std::int64_t lastInsertRowID() override { return inner_->lastInsertRowID(); }
    void close() override { inner_->close(); }

  protected:
    std::int64_t executeStatement(std::string_view sql, const Parameters& parameters) override {
        check();
        return inner_->execute(sql, parameters);
    }
    std::vector<Row> queryRows(std::string_view sql, const Parameters& parameters) override {
        check();
        return inner_->query(sql, parameters);
    }
    std::optional<SQLValue> queryScalar(std::string_view sql,
                                        const Parameters& parameters) override {
        check();
        return inner_->scalar(sql, parameters);
    }
    void runTransaction(const std::function<void()>& body) override {
        check();
        inner_->transaction([&body] { body(); });
    }

  private:
    void check() const {
        if (failing.load()) {
            throw std::runtime_error("disk I/O error");
        }
    }

    std::shared_ptr<Database> inner_;
};

// A real engine over an in-memory store, driven through virtual time: a manual queue whose
// clock is the engine's, a recording executor for the callbacks and fake monitors.
struct EngineHarness {
    explicit EngineHarness(Date start = utc(2026, 3, 10, 10, 0),
                           CalendarContext calendar = calendarIn("UTC"))
        : clock(std::make_shared<MutableDateProvider>(start)),
          queue(std::make_shared<fakes::ManualSerialQueue>(clock)),
          factory(std::make_shared<fakes::FakeTrackingEngineFactory>(queue)),
          calendar(std::move(calendar)) {}

    std::shared_ptr<TrackingEngine> make() {
        engine = TrackingEngine::create({
            .database = database,
            .permissionProvider = std::make_shared<fakes::FakePermissionProvider>(),
            .dateProvider = clock,
            .registry = adapters,
            .idleProvider = idle,
            .projectResolver = nullptr,
            .calendarContext = calendar,
            .frontmostMonitor = frontmost,
            .mainExecutor = executor,
            .factory = factory,
        });
        engine->setOnChange([this] { calls.push_back("change"); });
        engine->setOnDataChange([this] { calls.push_back("data"); });
        engine->setOnSessionEnded([this] {
            calls.push_back("sessionEnded");
            if (onSessionEnded) {
                onSessionEnded();
            }
        });
        engine->setOnInputPaused([this] { calls.push_back("inputPaused"); });
        engine->setOnMaxSampleInterval([this] { calls.push_back("maxSample"); });
        return engine;
    }

    // Runs the callbacks posted so far and returns their names, forgetting them.
    std::vector<std::string> takeCalls() {
        executor->runAll();
        return std::exchange(calls, {});
    }

    std::shared_ptr<SQLiteDatabase> store = makeMigratedDatabase();
    std::shared_ptr<FailingDatabase> database = std::make_shared<FailingDatabase>(store);
    std::shared_ptr<MutableDateProvider> clock;
    std::shared_ptr<fakes::ManualSerialQueue> queue;
    std::shared_ptr<fakes::FakeTrackingEngineFactory> factory;
    CalendarContext calendar;
    std::shared_ptr<fakes::RecordingExecutor> executor =
        std::make_shared<fakes::RecordingExecutor>();
    std::shared_ptr<fakes::FakeFrontmostApplicationMonitor> frontmost =
        std::make_shared<fakes::FakeFrontmostApplicationMonitor>();
    std::shared_ptr<fakes::FakeSystemIdleProvider> idle =
        std::make_shared<fakes::FakeSystemIdleProvider>();
    std::shared_ptr<fakes::FakeAdapterProvider> adapters =
        std::make_shared<fakes::FakeAdapterProvider>();
    std::vector<std::string> calls;
    std::function<void()> onSessionEnded;
    std::shared_ptr<TrackingEngine> engine;
};

}  // namespace lexmoor::testing
