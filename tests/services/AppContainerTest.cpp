#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fakes/FakeApplicationLocatorBackend.h"
#include "fakes/FakeFrontmostApplicationMonitor.h"
#include "fakes/FakePermissionProvider.h"
#include "fakes/FakeSystemIdleProvider.h"
#include "fakes/FakeTrackingEngineFactory.h"
#include "fakes/ManualSerialQueue.h"
#include "fakes/RecordingExecutor.h"
#include "fakes/RecordingNotificationSender.h"
#include "model/CalendarTestSupport.h"
#include "services/AppContainer.h"
#include "services/BackupTestSupport.h"
#include "store/GoalRepository.h"
#include "store/SessionRepository.h"
#include "store/StoreFixture.h"
#include "support/TemporaryFolder.h"

namespace lexmoor::testing {
namespace {

constexpr const char* kWord = "com.microsoft.Word";
constexpr const char* kPages = "com.apple.iWork.Pages";

// The engine's queue and every other queue (the sprint service's) on one virtual timeline, so
// one advance() drives both; the monitors are the fake factory's.
class TimelineEngineFactory final : public TrackingEngineFactory {
  public:
    explicit TimelineEngineFactory(std::shared_ptr<fakes::ManualSerialQueue> engineQueue)
        : engineQueue_(std::move(engineQueue)), monitors_(engineQueue_) {}

    std::shared_ptr<SerialQueue> makeQueue(const std::string& label) override {
        if (label == TrackingEngine::kQueueLabel) {
            return engineQueue_;
        }
        others.push_back(std::make_shared<fakes::ManualSerialQueue>(*engineQueue_));
        return others.back();
    }
    std::unique_ptr<SystemSleepMonitoring> makeSleepMonitor() override {
        return monitors_.makeSleepMonitor();
    }
    std::unique_ptr<TimeChangeMonitoring> makeTimeChangeMonitor() override {
        return monitors_.makeTimeChangeMonitor();
    }

    std::vector<std::shared_ptr<fakes::ManualSerialQueue>> others;

  private:
    std::shared_ptr<fakes::ManualSerialQueue> engineQueue_;
    fakes::FakeTrackingEngineFactory monitors_;
};

// Whole containers without a display or a bus: fake locator, monitors, permissions, idle time
// and notifications; virtual time through the engine's manual queue; callbacks kept on a
// recording executor.
struct ContainerHarness {
    enum class Storage { memory, file };

    explicit ContainerHarness(Storage storage = Storage::memory)
        : database(storage == Storage::memory ? std::shared_ptr<Database>(makeMigratedDatabase())
                                              : FileScope::open(folder / "Quorvane.sqlite")) {}

    void installWordAndPages() {
        locator.backend().install(kWord, {"/usr/share/applications/word.desktop", "Word"});
        locator.backend().install(kPages, {"/usr/share/applications/pages.desktop", "Pages"});
    }

    AppContainer& make() {
        container = std::make_unique<AppContainer>(
            database, folder.path(), std::make_shared<fakes::FakePermissionProvider>(), clock,
            calendarIn("UTC"), std::make_shared<AdapterRegistry>(nullptr),
            std::make_shared<fakes::FakeSystemIdleProvider>(),
            AppContainer::Environment{
                .mainExecutor = main,
                .engineFactory = factory,
                .makeFrontmostMonitor =
                    [this] {
                        frontmost = std::make_shared<fakes::FakeFrontmostApplicationMonitor>();
                        return frontmost;
                    },
                .notificationSender = std::make_shared<fakes::RecordingNotificationSender>(),
            });
        container->trackingEngine()->setOnChange([this] { ++engineChanges; });
        container->trackingEngine()->setOnDataChange([this] { ++engineDataChanges; });
        return *container;
    }
    // As the owner runs a scope: built, bootstrapped, engine started.
    AppContainer& running() {
        make().bootstrapIfNeeded();
        engine().start();
        settle();
        return *container;
    }
    // As the owner drops a scope.
    void stopAndDrop() {
        container->sprints()->stop();
        engine().endActiveSession();
        engine().stop();
        container.reset();
    }

    TrackingEngine& engine() const { return *container->trackingEngine(); }
    // Runs queued work and the callbacks posted to the main thread.
    void settle() {
        queue->runPending();
        main->runAll();
    }

    // A manual session (a sprint's, when `sprintSeconds` is given) with `words` written in
    // an outside document.
    std::string openSessionWithWords(std::int64_t words,
                                     std::optional<double> sprintSeconds = std::nullopt) {
        if (sprintSeconds) {
            EXPECT_TRUE(container->sprints()->start(*sprintSeconds, std::nullopt, std::nullopt,
                                                    SessionType::drafting));
        } else {
            engine().startManualSession(std::nullopt, SessionType::drafting, std::nullopt);
        }
        report(1'000);
        queue->advance(5);
        report(1'000 + words);
        queue->advance(5);
        settle();
        const TrackingSnapshot snapshot = engine().snapshot();
        EXPECT_EQ(snapshot.currentSessionNetWords, words);
        return snapshot.currentSessionID.value_or("");
    }
    void report(std::int64_t count) {
        engine().ingestExternalWordCount(ExternalWordCount{.provider = "google-docs",
                                                           .documentID = "doc-1",
                                                           .displayName = "Draft",
                                                           .wordCount = count,
                                                           .reportedAt = clock->now(),
                                                           .focused = true});
    }

    std::optional<Session> storedSession(const std::string& id) const {
        return SessionRepository(database).find(id);
    }

    fakes::ScopedApplicationLocator locator;
    TemporaryFolder folder;
    std::shared_ptr<MutableDateProvider> clock =
        std::make_shared<MutableDateProvider>(utc(2026, 3, 10, 10));
    std::shared_ptr<fakes::ManualSerialQueue> queue =
        std::make_shared<fakes::ManualSerialQueue>(clock);
    std::shared_ptr<TimelineEngineFactory> factory = std::make_shared<TimelineEngineFactory>(queue);
    std::shared_ptr<fakes::RecordingExecutor> main = std::make_shared<fakes::RecordingExecutor>();
    std::shared_ptr<fakes::FakeFrontmostApplicationMonitor> frontmost;
    std::shared_ptr<Database> database;
    std::unique_ptr<AppContainer> container;
    int engineChanges = 0;
    int engineDataChanges = 0;
};

// MARK: - Bootstrap

struct BootstrapCase {
    const char* name;
    bool installed;
    bool existingApplication;
    std::vector<std::string> selection;
    bool existingGoal;
    int runs;
    // Expected.
    std::size_t applications;
    // The selection is the seeded rows' ids, else `selection` as it was.
    bool selectsSeeded;
    bool defaultGoal;
};

TEST(AppContainerBootstrap, SeedsDetectedApplicationsAndTheDefaultGoalOnFirstUse) {
    const BootstrapCase cases[] = {
        {"fresh database", true, false, {}, false, 1, 2, true, true},
        {"applications already stored", true, true, {}, false, 1, 1, false, true},
        {"nothing detected", false, false, {}, false, 1, 0, false, true},
        {"selection kept", true, false, {"chosen-before"}, false, 1, 2, false, true},
        {"a goal present", true, false, {}, true, 1, 2, true, false},
        {"bootstrap twice", true, false, {}, false, 2, 2, true, true},
    };
    for (const BootstrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        ContainerHarness harness;
        if (c.installed) {
            harness.installWordAndPages();
        }
        if (c.existingApplication) {
            WritingApplicationRepository(harness.database)
                .insert(WritingApplication{.id = "app-existing",
                                           .bundleIdentifier = "org.example.editor",
                                           .displayName = "Editor",
                                           .adapterType = AdapterType::generic,
                                           .enabled = true});
        }
        if (!c.selection.empty()) {
            UserSettings settings = UserSettings::defaultSettings();
            settings.selectedApplicationIDs = c.selection;
            SettingsRepository(harness.database).save(settings);
        }
        if (c.existingGoal) {
            harness.make().goals()->createGoal(GoalPeriod::weekly, GoalMetric::words, 2'000,
                                               std::nullopt, harness.clock->now(), std::nullopt);
            harness.container.reset();
        }
        AppContainer& container = harness.make();
        for (int run = 0; run < c.runs; ++run) {
            container.bootstrapIfNeeded();
        }

        const std::vector<WritingApplication> applications =
            WritingApplicationRepository(harness.database).all();
        ASSERT_EQ(applications.size(), c.applications);
        std::vector<std::string> seededIDs;
        for (const WritingApplication& application : applications) {
            if (application.id == "app-existing") {
                continue;
            }
            seededIDs.push_back(application.id);
            EXPECT_EQ(application.category, ApplicationCategory::writing);
            EXPECT_TRUE(application.enabled);
            EXPECT_TRUE(application.automaticTrackingEnabled);
        }
        if (c.applications == 2) {
            std::vector<std::string> bundles;
            for (const WritingApplication& application : applications) {
                bundles.push_back(application.bundleIdentifier);
            }
            EXPECT_EQ(bundles, (std::vector<std::string>{kWord, kPages}));
        }
        const std::vector<std::string> expectedSelection =
            c.selectsSeeded ? seededIDs : c.selection;
        EXPECT_EQ(container.settings().selectedApplicationIDs, expectedSelection);
        EXPECT_EQ(SettingsRepository(harness.database).load().selectedApplicationIDs,
                  expectedSelection);

        const std::vector<Goal> goals = GoalRepository(harness.database).all();
        ASSERT_EQ(goals.size(), 1u);
        if (c.defaultGoal) {
            EXPECT_EQ(goals[0].period, GoalPeriod::daily);
            EXPECT_EQ(goals[0].metric, GoalMetric::words);
            EXPECT_EQ(goals[0].target, 500);
        } else {
            EXPECT_EQ(goals[0].period, GoalPeriod::weekly);
        }
    }
}

TEST(AppContainerBootstrap, AnInMemoryDatabaseHasNoBackupLocation) {
    ContainerHarness harness;
    AppContainer& container = harness.make();
    EXPECT_EQ(container.backup()->backupsDirectory(), harness.folder / "Backups");
    EXPECT_THROW(container.backup()->createBackup("manual"), LexmoorError);
}

// MARK: - Settings

TEST(AppContainerSettings, SavedSettingsReachTheAssociationAtOnceAndTheEngineOnItsQueue) {
    ContainerHarness harness;
    AppContainer& container = harness.running();
    const Project project = container.projects()->createProject(
        "Novel", ProjectType::novel, std::nullopt, std::nullopt, 0, std::nullopt, false);
    container.projects()->addRule(project.id, AssociationRule::RuleType::documentName, "Draft");
    container.association()->reload();
    ASSERT_EQ(container.association()->resolveProjectID(std::nullopt, "Draft", std::nullopt),
              project.id);
    harness.engineChanges = harness.engineDataChanges = 0;

    UserSettings settings = container.settings();
    settings.automaticProjectMatching = false;
    settings.defaultSessionType = SessionType::editing;
    EXPECT_EQ(container.saveSettings(settings), std::nullopt);

    EXPECT_EQ(container.association()->resolveProjectID(std::nullopt, "Draft", std::nullopt),
              std::nullopt);
    EXPECT_FALSE(container.settings().automaticProjectMatching);
    EXPECT_FALSE(container.statistics()->settings().automaticProjectMatching);
    EXPECT_FALSE(container.notifications()->settings().automaticProjectMatching);
    // The engine reloaded on its queue; its callbacks wait for the main thread.
    EXPECT_EQ(harness.engine().snapshot().currentSessionType, SessionType::editing);
    EXPECT_EQ(harness.engineChanges, 0);
    harness.main->runAll();
    EXPECT_GE(harness.engineChanges, 1);
    EXPECT_GE(harness.engineDataChanges, 1);
}

TEST(AppContainerSettings, AFailedStoreIsReturnedAndChangesNothing) {
    ContainerHarness harness;
    AppContainer& container = harness.running();
    const UserSettings stored = container.settings();
    harness.database->execute(
        "CREATE TRIGGER refuse_settings_insert BEFORE INSERT ON user_settings "
        "BEGIN SELECT RAISE(ABORT, 'settings refused'); END;");
    harness.database->execute(
        "CREATE TRIGGER refuse_settings_update BEFORE UPDATE ON user_settings "
        "BEGIN SELECT RAISE(ABORT, 'settings refused'); END;");
    harness.settle();
    harness.engineChanges = 0;

    UserSettings changed = stored;
    changed.automaticProjectMatching = !stored.automaticProjectMatching;
    changed.defaultSessionType = SessionType::editing;
    const std::optional<LexmoorError> error = container.saveSettings(changed);

    ASSERT_TRUE(error.has_value());
    EXPECT_NE(std::string(error->what()).find("settings refused"), std::string::npos);
    EXPECT_EQ(container.settings(), stored);
    EXPECT_EQ(container.statistics()->settings(), stored);
    // Nothing reloaded: the engine published nothing.
    EXPECT_EQ(harness.main->runAll(), 0u);
    EXPECT_EQ(harness.engine().snapshot().currentSessionType, stored.defaultSessionType);
}

}  // namespace
}  // namespace lexmoor::testing
