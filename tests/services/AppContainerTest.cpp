#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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
#include "fakes/TimelineEngineFactory.h"
#include "model/CalendarTestSupport.h"
#include "services/AppContainer.h"
#include "services/BackupTestSupport.h"
#include "store/GoalRepository.h"
#include "store/SessionRepository.h"
#include "store/SprintRepository.h"
#include "store/StoreFixture.h"
#include "support/TemporaryFolder.h"

namespace lexmoor::testing {
namespace {

constexpr const char* kWord = "com.microsoft.Word";
constexpr const char* kPages = "com.apple.iWork.Pages";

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
    std::shared_ptr<fakes::TimelineEngineFactory> factory =
        std::make_shared<fakes::TimelineEngineFactory>(queue);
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

TEST(AppContainerSettings, SavingFromTheEnginesQueueIsRefused) {
    ContainerHarness harness;
    AppContainer& container = harness.running();
    UserSettings changed = container.settings();
    changed.automaticProjectMatching = false;
#ifdef NDEBUG
    std::optional<LexmoorError> error;
    harness.queue->post([&] { error = container.saveSettings(changed); });
    harness.queue->runPending();
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(container.settings().automaticProjectMatching);
    EXPECT_TRUE(SettingsRepository(harness.database).load().automaticProjectMatching);
#else
    EXPECT_DEATH(
        {
            harness.queue->post([&] { container.saveSettings(changed); });
            harness.queue->runPending();
        },
        "engine's queue");
#endif
}

// MARK: - Data management beside a live engine

TEST(AppContainerDataManagement, HistoryDeletionEndsTheSessionFirstAndNothingComesBack) {
    ContainerHarness harness(ContainerHarness::Storage::file);
    AppContainer& container = harness.running();
    const std::string sessionID = harness.openSessionWithWords(300, 600);
    ASSERT_TRUE(container.sprints()->snapshot().isActive);
    const std::string sprintID = container.sprints()->snapshot().sprint->id;

    const std::filesystem::path backup = container.dataManagement()->deleteSessionHistory();
    harness.settle();

    const auto copy = SQLiteDatabase::openReadOnly(backup.string());
    const std::optional<Session> saved = SessionRepository(copy).find(sessionID);
    ASSERT_TRUE(saved.has_value());
    EXPECT_FALSE(saved->isOpen());
    EXPECT_EQ(saved->netWordChange, 300);
    const std::optional<Sprint> sprint = SprintRepository(copy).find(sprintID);
    ASSERT_TRUE(sprint.has_value());
    EXPECT_EQ(sprint->status, Sprint::Status::cancelled);
    EXPECT_FALSE(container.sprints()->snapshot().isActive);

    harness.queue->advance(60);
    EXPECT_EQ(SessionRepository(harness.database).count(), 0);
    EXPECT_EQ(SprintRepository(harness.database).all(-1).size(), 0u);
    EXPECT_TRUE(harness.engine().snapshot().isRunning);
    harness.stopAndDrop();
}

TEST(AppContainerDataManagement, FactoryResetLeavesDefaultsAndASeededDatabase) {
    ContainerHarness harness(ContainerHarness::Storage::file);
    harness.installWordAndPages();
    AppContainer& container = harness.running();
    UserSettings changed = container.settings();
    changed.defaultSessionType = SessionType::editing;
    changed.automaticProjectMatching = false;
    ASSERT_EQ(container.saveSettings(changed), std::nullopt);
    container.goals()->createGoal(GoalPeriod::weekly, GoalMetric::words, 3'000, std::nullopt,
                                  harness.clock->now(), std::nullopt);
    harness.openSessionWithWords(120);

    container.dataManagement()->factoryReset();
    harness.settle();

    UserSettings expected = UserSettings::defaultSettings();
    const std::vector<WritingApplication> applications =
        WritingApplicationRepository(harness.database).all();
    ASSERT_EQ(applications.size(), 2u);
    EXPECT_EQ(applications[0].bundleIdentifier, kWord);
    EXPECT_EQ(applications[1].bundleIdentifier, kPages);
    expected.selectedApplicationIDs = {applications[0].id, applications[1].id};
    EXPECT_EQ(container.settings(), expected);
    EXPECT_EQ(container.statistics()->settings(), expected);
    EXPECT_TRUE(harness.engine().snapshot().isRunning);
    EXPECT_EQ(harness.engine().snapshot().currentSessionType, expected.defaultSessionType);
    const std::vector<Goal> goals = container.goals()->allGoals();
    ASSERT_EQ(goals.size(), 1u);
    EXPECT_EQ(goals[0].period, GoalPeriod::daily);
    EXPECT_EQ(goals[0].target, 500);
    EXPECT_EQ(SessionRepository(harness.database).count(), 0);
    harness.stopAndDrop();
}

TEST(AppContainerDataManagement, DeletingTheCurrentProjectClearsItSoLaterSessionsAreStored) {
    ContainerHarness harness(ContainerHarness::Storage::file);
    AppContainer& container = harness.running();
    const Project project = container.projects()->createProject(
        "Novel", ProjectType::novel, std::nullopt, std::nullopt, 0, std::nullopt, false);
    UserSettings settings = container.settings();
    settings.currentProjectID = project.id;
    ASSERT_EQ(container.saveSettings(settings), std::nullopt);
    harness.engine().setCurrentProject(project.id);

    container.dataManagement()->deleteProject(project.id);
    harness.settle();
    EXPECT_EQ(container.settings().currentProjectID, std::nullopt);
    EXPECT_EQ(SettingsRepository(harness.database).load().currentProjectID, std::nullopt);

    const std::string sessionID = harness.openSessionWithWords(250);
    harness.engine().stopSession();
    const std::optional<Session> stored = harness.storedSession(sessionID);
    ASSERT_TRUE(stored.has_value());
    EXPECT_FALSE(stored->isOpen());
    EXPECT_EQ(stored->projectID, std::nullopt);
    EXPECT_EQ(stored->netWordChange, 250);
    harness.stopAndDrop();
}

// MARK: - Edits of the engine's open session

TEST(AppContainerSessionEdits, AnEditOfTheOpenSessionOutlivesTheEnginesCheckpoint) {
    struct EditCase {
        const char* name;
        std::function<void(SessionService&, const std::string&)> edit;
        std::function<void(const std::optional<Session>&)> check;
    };
    const EditCase cases[] = {
        {"notes",
         [](SessionService& sessions, const std::string& id) { sessions.setNotes(id, "kept"); },
         [](const std::optional<Session>& stored) {
             ASSERT_TRUE(stored.has_value());
             EXPECT_EQ(stored->notes, "kept");
             EXPECT_FALSE(stored->isOpen());
         }},
        {"type",
         [](SessionService& sessions, const std::string& id) {
             sessions.setSessionType(id, SessionType::research);
         },
         [](const std::optional<Session>& stored) {
             ASSERT_TRUE(stored.has_value());
             EXPECT_EQ(stored->sessionType, SessionType::research);
         }},
        {"whole record from an open copy",
         [](SessionService& sessions, const std::string& id) {
             Session copy = *sessions.session(id);
             copy.notes = "edited copy";
             sessions.updateSession(copy);
         },
         [](const std::optional<Session>& stored) {
             ASSERT_TRUE(stored.has_value());
             EXPECT_EQ(stored->notes, "edited copy");
             EXPECT_FALSE(stored->isOpen());
             EXPECT_EQ(stored->netWordChange, 300);
         }},
        {"deletion",
         [](SessionService& sessions, const std::string& id) { sessions.deleteSession(id); },
         [](const std::optional<Session>& stored) { EXPECT_FALSE(stored.has_value()); }},
        {"duration",
         [](SessionService& sessions, const std::string& id) { sessions.correctDuration(id, 600); },
         [](const std::optional<Session>& stored) {
             ASSERT_TRUE(stored.has_value());
             ASSERT_TRUE(stored->endedAt.has_value());
             EXPECT_EQ(*stored->endedAt, stored->startedAt + 600);
             EXPECT_EQ(stored->activeSeconds, 600);
         }},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        ContainerHarness harness(ContainerHarness::Storage::file);
        AppContainer& container = harness.running();
        const std::string sessionID = harness.openSessionWithWords(300);
        // The engine has written it at least once already.
        harness.queue->advance(TrackingEngine::kCheckpointInterval);
        ASSERT_TRUE(harness.storedSession(sessionID).has_value());

        c.edit(*container.sessions(), sessionID);
        EXPECT_FALSE(harness.engine().snapshot().isSessionOpen());
        harness.queue->advance(TrackingEngine::kCheckpointInterval);
        harness.settle();

        c.check(harness.storedSession(sessionID));
        EXPECT_TRUE(harness.engine().snapshot().isRunning);
        harness.stopAndDrop();
    }
}

TEST(AppContainerSessionEdits, AnEditOfAnOpenSessionTheEngineDiscardsStoresNothing) {
    ContainerHarness harness(ContainerHarness::Storage::file);
    AppContainer& container = harness.running();
    const std::string sessionID = harness.openSessionWithWords(0);
    harness.queue->advance(TrackingEngine::kCheckpointInterval);
    std::optional<Session> copy = harness.storedSession(sessionID);
    ASSERT_TRUE(copy.has_value());
    ASSERT_TRUE(copy->isOpen());

    copy->notes = "never written";
    container.sessions()->updateSession(*copy);
    harness.queue->advance(TrackingEngine::kCheckpointInterval);

    EXPECT_FALSE(harness.storedSession(sessionID).has_value());
    harness.stopAndDrop();
}

TEST(AppContainerSessionEdits, AnEditOfAnotherSessionLeavesTheOpenOneRunning) {
    ContainerHarness harness(ContainerHarness::Storage::file);
    AppContainer& container = harness.running();
    const Session earlier = container.sessions()->addManualSession(
        std::nullopt, harness.clock->now() - 3'600, 100, 600, SessionType::drafting, std::nullopt);
    const std::string openID = harness.openSessionWithWords(300);

    container.sessions()->setNotes(earlier.id, "older");

    EXPECT_EQ(harness.engine().snapshot().currentSessionID, openID);
    EXPECT_EQ(harness.storedSession(earlier.id)->notes, "older");
    harness.stopAndDrop();
}

// MARK: - Release

TEST(AppContainerRelease, ADroppedContainerLeavesNothingRunningOnItsQueues) {
    for (const bool stoppedFirst : {true, false}) {
        SCOPED_TRACE(stoppedFirst ? "after the stop sequence" : "with a sprint ticking");
        ContainerHarness harness(ContainerHarness::Storage::file);
        harness.running();
        harness.openSessionWithWords(40, 600);
        int sprintChanges = 0;
        harness.container->sprints()->setOnChange([&sprintChanges] { ++sprintChanges; });
        harness.queue->advance(3);
        harness.main->runAll();
        ASSERT_GT(sprintChanges, 0);

        if (stoppedFirst) {
            harness.stopAndDrop();
        } else {
            harness.container.reset();
        }
        harness.main->runAll();
        sprintChanges = 0;

        harness.queue->advance(120);
        harness.main->runAll();
        EXPECT_EQ(sprintChanges, 0);
        EXPECT_EQ(harness.queue->activeTimerCount(), 0u);
        for (const auto& queue : harness.factory->others()) {
            EXPECT_EQ(queue->activeTimerCount(), 0u);
            EXPECT_EQ(queue->pendingCount(), 0u);
        }
    }
}

}  // namespace
}  // namespace lexmoor::testing
