#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/QtTestApplication.h"
#include "fakes/FakeAppPathsEnvironment.h"
#include "fakes/FakeApplicationLocatorBackend.h"
#include "fakes/FakeDashboardHost.h"
#include "fakes/FakeFrontmostApplicationMonitor.h"
#include "fakes/FakeGlobalHotkey.h"
#include "fakes/FakeHudPanel.h"
#include "fakes/FakePermissionProvider.h"
#include "fakes/FakeSystemIdleProvider.h"
#include "fakes/FakeTrackingEngineFactory.h"
#include "fakes/FakeUrlOpener.h"
#include "fakes/FakeWindowIconFlame.h"
#include "fakes/FakeWritingIsland.h"
#include "fakes/ManualScheduler.h"
#include "fakes/ManualSerialQueue.h"
#include "fakes/RecordingDatabase.h"
#include "fakes/RecordingExecutor.h"
#include "fakes/RecordingNotificationSender.h"
#include "fakes/ScriptedTransport.h"
#include "fakes/TimelineEngineFactory.h"
#include "service-client/InMemorySecretStore.h"
#include "shell/AppState.h"
#include "store/SQLiteDatabase.h"
#include "support/TemporaryFolder.h"
#include "tracking/ExternalWordCount.h"

namespace lexmoor::testing {

// One application state, headless: its own temporary HOME and XDG folders, paths and
// preferences file; the engine on virtual time; the service behind scripted transports; every
// window-layer piece a fake; every database wrapped so its statements can be counted.
struct AppStateHarness {
    static constexpr double kStart = 1'780'000'000;  // a Tuesday in May 2026, 20:26 UTC

    AppStateHarness() {
        testing::qtTestApplication();
        environment->home = home.path();
        environment->variables = {{"HOME", home.path().string()},
                                  {"XDG_DATA_HOME", (home / "data").string()},
                                  {"XDG_CONFIG_HOME", (home / "config").string()}};
        paths = std::make_shared<AppPaths>(environment);
        preferences = PreferencesStore::shared(paths->preferencesFile());
    }
    ~AppStateHarness() {
        if (state) {
            state->shutdown();
            state.reset();
        }
        main->runAll();
    }

    app::AppState::Environment makeEnvironment() {
        return app::AppState::Environment{
            .mainExecutor = main,
            .container =
                AppContainer::Environment{
                    .mainExecutor = main,
                    .engineFactory = factory,
                    .makeFrontmostMonitor =
                        [] { return std::make_shared<fakes::FakeFrontmostApplicationMonitor>(); },
                    .notificationSender = notifications,
                },
            .paths = paths,
            .preferences = preferences,
            .configuration = PlatformConfiguration{"https://service.example", "1.0"},
            .accountTransport = accountTransport,
            .updateTransport = updateTransport,
            .secrets = secrets,
            .permissionProvider = permissions,
            .dateProvider = clock,
            .calendarContext = CalendarContext::current(WeekStart::sunday),
            .registry = std::make_shared<AdapterRegistry>(nullptr),
            .makeIdleProvider = [] { return std::make_shared<fakes::FakeSystemIdleProvider>(); },
            .globalHotkey = realHotkey ? realHotkey : hotkey,
            .frontmostMonitor = ownFrontmost,
            .dashboardHost = dashboard,
            .windowIconFlame = iconFlame,
            .hud = hud,
            .writingIsland = island,
            .urlOpener = urlOpener,
            .scheduler = scheduler,
            .wrapDatabase =
                [this](std::shared_ptr<Database> database) {
                    auto recording =
                        std::make_shared<fakes::RecordingDatabase>(std::move(database));
                    databases.push_back(recording);
                    return std::shared_ptr<Database>(recording);
                },
        };
    }

    app::AppState& make() {
        state = std::make_unique<app::AppState>(makeEnvironment());
        return *state;
    }

    // Runs queued engine work, finished service calls and everything posted to the main
    // thread, until nothing is left.
    void settle() {
        for (int round = 0; round < 100; ++round) {
            if (state) {
                state->waitForRequestsForTesting();
            }
            const std::size_t ran = queue->advance(0) + main->runAll();
            if (ran == 0) {
                return;
            }
        }
        ADD_FAILURE() << "the state never settled";
    }

    TrackingEngine& engine() const { return *state->container().trackingEngine(); }

    // A manual session with `words` written in an outside document, as the engine records it.
    void writeWords(std::int64_t words) {
        if (!engine().snapshot().isSessionOpen()) {
            engine().startManualSession(std::nullopt, SessionType::drafting, std::nullopt);
        }
        report(1'000);
        queue->advance(5);
        report(1'000 + words);
        queue->advance(5);
        settle();
    }
    void report(std::int64_t count) {
        engine().ingestExternalWordCount(ExternalWordCount{.provider = "google-docs",
                                                           .documentID = "doc-1",
                                                           .displayName = "Draft",
                                                           .wordCount = count,
                                                           .reportedAt = clock->now(),
                                                           .focused = true});
    }

    std::filesystem::path accountFolder(const std::optional<std::string>& key) const {
        return paths->dataDirectory() / "Accounts" / AppPaths::accountFolderName(key);
    }
    std::filesystem::path databaseFile(const std::optional<std::string>& key) const {
        return accountFolder(key) / "Quorvane.sqlite";
    }
    // A scalar read from a scope's file through a connection of the test's own.
    std::int64_t countIn(const std::optional<std::string>& key, const std::string& sql) const {
        SQLiteDatabase database(databaseFile(key).string(), *paths);
        const auto value = database.scalar(sql);
        return value ? value->int64Value().value_or(-1) : -1;
    }

    // Answers GET /v1/me with this user while a token is stored.
    static testing::ScriptedTransport::Answer meReply(const std::string& id) {
        return HTTPResponse{200, R"({"user":{"id":")" + id +
                                     R"(","email":"writer@example.com","status":"active",)"
                                     R"("email_verified":true}})"};
    }
    std::vector<HTTPRequest> requestsTo(const testing::ScriptedTransport& transport,
                                        const std::string& pathEnd) const {
        std::vector<HTTPRequest> found;
        for (const HTTPRequest& request : transport.requests()) {
            if (request.url.ends_with(pathEnd)) {
                found.push_back(request);
            }
        }
        return found;
    }

    fakes::ScopedApplicationLocator locator;
    TemporaryFolder home;
    std::shared_ptr<FakeAppPathsEnvironment> environment =
        std::make_shared<FakeAppPathsEnvironment>();
    std::shared_ptr<AppPaths> paths;
    std::shared_ptr<PreferencesStore> preferences;
    std::shared_ptr<MutableDateProvider> clock =
        std::make_shared<MutableDateProvider>(Date(kStart));
    std::shared_ptr<fakes::ManualSerialQueue> queue =
        std::make_shared<fakes::ManualSerialQueue>(clock);
    std::shared_ptr<fakes::TimelineEngineFactory> factory =
        std::make_shared<fakes::TimelineEngineFactory>(queue);
    std::shared_ptr<fakes::RecordingExecutor> main = std::make_shared<fakes::RecordingExecutor>();
    std::string meUser = "acct-1";
    std::shared_ptr<testing::ScriptedTransport> accountTransport =
        std::make_shared<testing::ScriptedTransport>(
            [this](const HTTPRequest&) { return meReply(meUser); });
    std::shared_ptr<testing::ScriptedTransport> updateTransport =
        std::make_shared<testing::ScriptedTransport>(
            testing::ScriptedTransport::Answer(HTTPResponse{404, "{}"}));
    std::shared_ptr<InMemorySecretStore> secrets = std::make_shared<InMemorySecretStore>();
    // As on this desktop, where no script runner exists: Word and Pages automation never
    // applies.
    std::shared_ptr<fakes::FakePermissionProvider> permissions =
        std::make_shared<fakes::FakePermissionProvider>(std::map<PermissionKind, PermissionState>{
            {PermissionKind::wordAutomation, PermissionState::notApplicable}});
    std::shared_ptr<fakes::FakeGlobalHotkey> hotkey = std::make_shared<fakes::FakeGlobalHotkey>();
    // Set before make(): the state grabs through it instead of the fake (desktop tests).
    std::shared_ptr<GlobalHotkeyRegistering> realHotkey;
    std::shared_ptr<fakes::FakeFrontmostApplicationMonitor> ownFrontmost =
        std::make_shared<fakes::FakeFrontmostApplicationMonitor>();
    std::shared_ptr<fakes::FakeDashboardHost> dashboard =
        std::make_shared<fakes::FakeDashboardHost>();
    std::shared_ptr<fakes::FakeWindowIconFlame> iconFlame =
        std::make_shared<fakes::FakeWindowIconFlame>();
    std::shared_ptr<fakes::FakeHudPanel> hud = std::make_shared<fakes::FakeHudPanel>();
    std::shared_ptr<fakes::FakeWritingIsland> island = std::make_shared<fakes::FakeWritingIsland>();
    std::shared_ptr<fakes::FakeUrlOpener> urlOpener = std::make_shared<fakes::FakeUrlOpener>();
    std::shared_ptr<fakes::ManualScheduler> scheduler = std::make_shared<fakes::ManualScheduler>();
    // What every container of the state posted.
    std::shared_ptr<fakes::RecordingNotificationSender> notifications =
        std::make_shared<fakes::RecordingNotificationSender>();
    std::vector<std::shared_ptr<fakes::RecordingDatabase>> databases;
    std::unique_ptr<app::AppState> state;
};

}  // namespace lexmoor::testing
