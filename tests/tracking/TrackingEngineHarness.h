#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "fakes/FakeFrontmostApplicationMonitor.h"
#include "fakes/FakePermissionProvider.h"
#include "fakes/FakeProjectResolver.h"
#include "fakes/FakeSystemIdleProvider.h"
#include "fakes/FakeTrackingEngineFactory.h"
#include "fakes/FakeWritingApplicationAdapter.h"
#include "fakes/ForwardingDatabase.h"
#include "fakes/ManualSerialQueue.h"
#include "fakes/RecordingExecutor.h"
#include "model/CalendarTestSupport.h"
#include "store/ActivityEventRepository.h"
#include "store/Database.h"
#include "store/DocumentRepository.h"
#include "store/ProjectRepository.h"
#include "store/SessionRepository.h"
#include "store/SettingsRepository.h"
#include "store/StoreFixture.h"
#include "store/WordCountSnapshotRepository.h"
#include "store/WritingApplicationRepository.h"
#include "tracking/TrackingEngine.h"

namespace lexmoor::testing {

// Passes every call to a real database until told to fail; then every statement and every
// transaction throws the store's error, as a full disk or a locked file would.
class FailingDatabase final : public fakes::ForwardingDatabase {
  public:
    using ForwardingDatabase::ForwardingDatabase;

    std::atomic<bool> failing{false};

  protected:
    std::int64_t executeStatement(std::string_view sql, const Parameters& parameters) override {
        check("execute");
        return ForwardingDatabase::executeStatement(sql, parameters);
    }
    std::vector<Row> queryRows(std::string_view sql, const Parameters& parameters) override {
        check("query");
        return ForwardingDatabase::queryRows(sql, parameters);
    }
    void eachRow(std::string_view sql, const Parameters& parameters,
                 const std::function<void(const RowView&)>& body) override {
        check("query");
        ForwardingDatabase::eachRow(sql, parameters, body);
    }
    std::optional<SQLValue> queryScalar(std::string_view sql,
                                        const Parameters& parameters) override {
        check("scalar");
        return ForwardingDatabase::queryScalar(sql, parameters);
    }
    void runTransaction(const std::function<void()>& body) override {
        if (failing.load()) {
            // BEGIN IMMEDIATE failing reports SQLite's own message.
            throw LexmoorError::databaseUnavailable("disk I/O error");
        }
        ForwardingDatabase::runTransaction(body);
    }

  private:
    void check(std::string_view operation) const {
        if (failing.load()) {
            throw stepFailure(operation);
        }
    }
};

// Applications the scenarios put in front. Word and Pages count words through their fake
// adapters; the browser and the terminal do not.
inline constexpr const char* kWord = "com.microsoft.Word";
inline constexpr const char* kPages = "com.apple.iWork.Pages";
inline constexpr const char* kBrowser = "org.mozilla.firefox";
inline constexpr const char* kTerminal = "org.gnome.Terminal";
inline constexpr const char* kOwnApplication = "com.quorvane.Quorvane";

// A real engine over an in-memory store, driven through virtual time: a manual queue whose
// clock is the engine's, a recording executor for the callbacks and fake monitors, adapters,
// idle provider and project resolver.
struct EngineHarness {
    explicit EngineHarness(Date start = utc(2026, 3, 10, 10, 0),
                           CalendarContext calendar = calendarIn("UTC"))
        : start(start),
          clock(std::make_shared<MutableDateProvider>(start)),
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
            .projectResolver = resolver,
            .calendarContext = calendar,
            .frontmostMonitor = frontmost,
            .mainExecutor = executor,
            .factory = factory,
            .ownBundleIdentifier = kOwnApplication,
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

    // Made, started, with the first frontmost report handled and the callbacks so far
    // forgotten.
    std::shared_ptr<TrackingEngine> started() {
        make()->start();
        queue->runPending();
        takeCalls();
        return engine;
    }

    // Started, with a manual session open.
    std::shared_ptr<TrackingEngine> startedWithManualSession(
        std::optional<std::string> projectID = std::nullopt) {
        started()->startManualSession(std::move(projectID), SessionType::drafting, std::nullopt);
        takeCalls();
        return engine;
    }

    // Started with `bundleIdentifier` in front (known or not), whose report the engine has
    // handled.
    std::shared_ptr<TrackingEngine> startedWithInFront(const std::string& bundleIdentifier) {
        frontmost->front = application(bundleIdentifier);
        return started();
    }

    // Stores a known writing application; read by the engine at start() or
    // reloadApplications().
    WritingApplication addApplication(const std::string& bundleIdentifier, AdapterType type,
                                      bool enabled = true) {
        WritingApplication application{
            .id = "app-" + bundleIdentifier,
            .bundleIdentifier = bundleIdentifier,
            .displayName = bundleIdentifier,
            .iconReference = std::nullopt,
            .adapterType = type,
            .category = ApplicationCategory::writing,
            .enabled = enabled,
            .automaticTrackingEnabled = true,
            .configuration = {},
            .createdAt = clock->now(),
            .updatedAt = clock->now(),
        };
        WritingApplicationRepository(store).insert(application);
        return application;
    }

    // Word, Pages and the browser, known and enabled.
    void addWritingApplications() {
        addApplication(kWord, AdapterType::word);
        addApplication(kPages, AdapterType::pages);
        addApplication(kBrowser, AdapterType::browser);
    }

    // Changes the stored settings; the engine reads them at start() or reloadSettings().
    void changeSettings(const std::function<void(UserSettings&)>& change) {
        UserSettings settings = UserSettings::defaultSettings();
        change(settings);
        SettingsRepository(store).save(settings);
    }

    void addProject(const std::string& id) {
        ProjectRepository(store).insert(Project{.id = id, .title = id, .createdAt = clock->now()});
    }

    // What the fake adapter of `bundleIdentifier` reports as its active document.
    void showDocument(const std::string& bundleIdentifier,
                      std::optional<ActiveDocumentInfo> document) {
        auto& source = adapters->documents[bundleIdentifier];
        if (!source) {
            source = std::make_shared<fakes::FakeDocumentSource>();
        }
        source->document = std::move(document);
    }

    static FrontmostApplicationInfo application(
        const std::optional<std::string>& bundleIdentifier) {
        return FrontmostApplicationInfo{
            .bundleIdentifier = bundleIdentifier,
            .localizedName = bundleIdentifier.value_or("Unknown"),
            .processIdentifier = 42,
        };
    }

    // Brings an application to the front and lets the engine handle the report.
    void bringToFront(const std::optional<std::string>& bundleIdentifier) {
        frontmost->bringToFront(application(bundleIdentifier));
        queue->runPending();
    }

    // Seconds since the harness's start.
    double offset(std::optional<Date> date) const { return date ? *date - start : -1.0; }

    // One tick's worth of time with the given idle seconds at its end.
    void tick(double idleSeconds, double seconds = 2.0) {
        idle->seconds = idleSeconds;
        queue->advance(seconds);
    }

    // Runs the callbacks posted so far and returns their names, forgetting them.
    std::vector<std::string> takeCalls() {
        executor->runAll();
        return std::exchange(calls, {});
    }

    // Every activity event written so far, in the order recorded; stops the engine first so
    // that the buffer is written.
    std::vector<ActivityEventType> eventsAfterStop() {
        engine->stop();
        std::vector<ActivityEventType> types;
        for (const Row& row :
             store->query("SELECT event_type FROM activity_events ORDER BY rowid;")) {
            types.push_back(*enumFromRaw<ActivityEventType>(*row.string("event_type")));
        }
        return types;
    }

    Date start;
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
    std::shared_ptr<fakes::FakeProjectResolver> resolver =
        std::make_shared<fakes::FakeProjectResolver>();
    std::vector<std::string> calls;
    std::function<void()> onSessionEnded;
    std::shared_ptr<TrackingEngine> engine;
};

}  // namespace lexmoor::testing
