#include "shell/AppState.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>

#include "analytics/SessionRibbonBuilder.h"
#include "analytics/WriterDNABuilder.h"
#include "analytics/WriterIdentityInputs.h"
#include "analytics/WriterTitleBuilder.h"
#include "analytics/WriterVitality.h"
#include "analytics/WritingSigilBuilder.h"
#include "model/Log.h"
#include "model/Numeric.h"
#include "shell/StorageWarning.h"
#include "store/Migrations.h"
#include "store/Migrator.h"
#include "store/SQLiteDatabase.h"
#include "tracking/scripting/AppleScriptExecutor.h"

namespace lexmoor::app {

namespace {

template <class T>
std::shared_ptr<T> orDefault(std::shared_ptr<T> given) {
    return given ? std::move(given) : std::make_shared<T>();
}

void require(bool present, std::string_view what) {
    if (!present) {
        throw LexmoorError::invalidData("the application state needs " + std::string(what));
    }
}

// Migrates; a failure is thrown to the caller, who decides whether it matters.
void migrate(Database& database) {
    Migrator(database, Migrations::all()).migrate();
}

}  // namespace

AppState::AppState(Environment environment, QObject* parent)
    : QObject(parent), environment_(std::move(environment)) {
    require(environment_.mainExecutor != nullptr, "a main-thread executor");
    require(environment_.container.engineFactory != nullptr, "an engine factory");
    require(static_cast<bool>(environment_.container.makeFrontmostMonitor),
            "a frontmost-application monitor for the engine");
    require(environment_.container.notificationSender != nullptr, "a notification sender");
    require(environment_.paths != nullptr, "the data paths");
    require(environment_.preferences != nullptr, "the preferences");
    require(environment_.accountTransport != nullptr && environment_.updateTransport != nullptr,
            "the service transports");
    require(environment_.secrets != nullptr, "a secret store");
    require(environment_.permissionProvider != nullptr, "a permission provider");
    require(environment_.dateProvider != nullptr, "a clock");
    require(environment_.registry != nullptr, "the adapter registry");
    require(static_cast<bool>(environment_.makeIdleProvider), "an idle provider");
    require(environment_.globalHotkey != nullptr, "a global hotkey");
    require(environment_.frontmostMonitor != nullptr, "a frontmost-application monitor");
    if (!environment_.container.mainExecutor) {
        environment_.container.mainExecutor = environment_.mainExecutor;
    }
    environment_.dashboardHost = orDefault(std::move(environment_.dashboardHost));
    environment_.windowIconFlame = orDefault(std::move(environment_.windowIconFlame));
    environment_.hud = orDefault(std::move(environment_.hud));
    environment_.writingIsland = orDefault(std::move(environment_.writingIsland));
    environment_.urlOpener = orDefault(std::move(environment_.urlOpener));
    environment_.scheduler = orDefault(std::move(environment_.scheduler));

    tracking_ = std::make_unique<TrackingModel>();
    sprint_ = std::make_unique<SprintModel>();
    flame_ = std::make_unique<FlameModel>();
    accountService_ = std::make_unique<AccountService>(
        environment_.configuration, environment_.accountTransport, environment_.secrets);
    updateChecker_ =
        std::make_unique<UpdateChecker>(environment_.configuration, environment_.updateTransport);

    // The start-up container only serves the screens until the first scope is active; its
    // engine never runs and it touches no account folder.
    container_ = buildContainer(openInMemoryDatabase(), environment_.paths->dataDirectory());
    settings_ = container_->settings();
    connect(this, &AppState::accountStateChanged, this, &AppState::communityAccountStateChanged);
}

AppState::~AppState() {
    // Calls still running must not outlive the account service and container they use.
    requests_.stopAll();
    environment_.frontmostMonitor->stop();
}

std::shared_ptr<Database> AppState::openInMemoryDatabase() const {
    std::shared_ptr<Database> database;
    try {
        database = SQLiteDatabase::inMemory();
    } catch (const LexmoorError& error) {
        Log::app().fault("no in-memory database could be opened: " + error.errorDescription());
        std::exit(1);
    }
    try {
        migrate(*database);
    } catch (const LexmoorError& error) {
        // Memory that cannot take the schema fails again at every statement, where it shows.
        Log::app().error("the in-memory database could not be migrated: " +
                         error.errorDescription());
    }
    return database;
}

std::unique_ptr<AppContainer> AppState::buildContainer(std::shared_ptr<Database> database,
                                                       std::filesystem::path dataDirectory) const {
    if (environment_.wrapDatabase) {
        database = environment_.wrapDatabase(std::move(database));
    }
    return std::make_unique<AppContainer>(
        std::move(database), std::move(dataDirectory), environment_.permissionProvider,
        environment_.dateProvider, environment_.calendarContext, environment_.registry,
        environment_.makeIdleProvider(), environment_.container);
}

// The signed-out scope keeps its history in Accounts/local like an account's, so writing done
// before signing in survives a restart. A file that cannot be opened or migrated is left as it
// is; the scope then runs in memory and says why.
AppState::ScopeContainer AppState::makeContainer(
    const std::optional<std::string>& accountKey) const {
    const AppPaths& paths = *environment_.paths;
    std::optional<LexmoorError> failure;
    try {
        const auto file = paths.databaseURL(accountKey);
        auto database = std::make_shared<SQLiteDatabase>(file.string(), paths);
        try {
            migrate(*database);
        } catch (...) {
            database->close();
            throw;
        }
        return {buildContainer(std::move(database), paths.accountDataDirectory(accountKey)),
                std::nullopt};
    } catch (const LexmoorError& error) {
        failure = error;
    }
    // SQLite's words for the log, the file's path for the writer's eyes only.
    Log::app().error(
        std::string(accountKey ? "an account's" : "the local") +
        " database could not be opened; running in memory: " + failure->errorDescription());
    return {buildContainer(openInMemoryDatabase(), paths.dataDirectory()), std::move(failure)};
}

// --- Lifecycle ---

void AppState::start() {
    if (isStarted_) {
        return;
    }
    isStarted_ = true;
    environment_.writingIsland->setOnOpenDashboard([self = QPointer<AppState>(this)] {
        if (!self.isNull()) {
            self->showDashboard();
        }
    });
    // Linux has no process-activity token: nothing keeps the process out of App Nap here.
    environment_.permissionProvider->setOnChange(
        [self = QPointer<AppState>(this), executor = environment_.mainExecutor] {
            executor->post([self] {
                if (!self.isNull() && !self->isShutDown_) {
                    self->refreshPermissions();
                }
            });
        });
    AppleScriptExecutor::setOnPermissionDenied(
        [self = QPointer<AppState>(this), executor = environment_.mainExecutor] {
            executor->post([self] {
                if (self.isNull() || self->isShutDown_) {
                    return;
                }
                self->environment_.permissionProvider->reportWordAutomationDenied();
                self->refreshPermissions();
                if (!self->didReportAutomationDenial_) {
                    self->didReportAutomationDenial_ = true;
                    self->publish(self->automationPermissionWarning_, true,
                                  &AppState::automationPermissionWarningChanged);
                }
            });
        });
    configureGlobalHotkey();
    configureAccount();
    checkForUpdates(false);
    startGoogleDocsPolling();
    environment_.frontmostMonitor->setOnFrontmostChanged(
        [self = QPointer<AppState>(this),
         executor = environment_.mainExecutor](const FrontmostApplicationInfo&) {
            executor->post([self] {
                if (!self.isNull() && !self->isShutDown_) {
                    self->otherApplicationActivated();
                }
            });
        });
    environment_.frontmostMonitor->start();
}

void AppState::shutdown() {
    if (isShutDown_) {
        return;
    }
    isShutDown_ = true;
    stopAccountFlow();
    // The scope first, while the calls it may be waiting on still run; then the calls.
    windDownScope();
    finishPublicationAtShutdown();
    if (environment_.hud->isVisible()) {
        environment_.hud->hide();
    }
    if (environment_.writingIsland->isVisible()) {
        environment_.writingIsland->hide();
    }
    environment_.frontmostMonitor->stop();
    environment_.scheduler->cancel(googleDocsTick_);
    requests_.stopAll();
    // Their answers are no longer taken in: nothing is on its way any more.
    if (!outgoingWrites_.empty()) {
        outgoingWrites_.clear();
        Q_EMIT writesOnTheirWayChanged();
    }
}

void AppState::windDownScope() {
    container_->sprints()->stop();
    container_->trackingEngine()->endActiveSession();
    container_->trackingEngine()->stop();
}

void AppState::postToSelf(std::function<void(AppState&)> action) {
    environment_.mainExecutor->post([self = QPointer<AppState>(this), action = std::move(action)] {
        if (!self.isNull() && !self->isShutDown_) {
            action(*self);
        }
    });
}

// --- Data scopes ---

void AppState::activateDataScope(const std::optional<std::string>& accountKey) {
    if (isShutDown_ || (hasActivatedDataScope_ && accountKey == dataAccountKey_)) {
        return;
    }
    windDownScope();
    ++scopeEpoch_;
    // A profile save of the account left is none of this one's: its editor must not start from
    // it, nor a refresh of this profile wait behind it. Its reply is dropped as it comes.
    if (pendingProfileSave_) {
        pendingProfileSave_.reset();
        Q_EMIT pendingProfileSaveChanged();
    }
    resetGoogleDocs();
    ScopeContainer made = makeContainer(accountKey);
    container_ = std::move(made.container);
    dataAccountKey_ = accountKey;
    hasActivatedDataScope_ = true;
    bootstrapError_ = std::move(made.error);
    // No key is removed rather than stored as "", which is a possible account id.
    if (accountKey) {
        environment_.preferences->set(kLastScopeKey, *accountKey);
    } else {
        environment_.preferences->removeValue(kLastScopeKey);
    }

    wireContainerCallbacks();
    container_->bootstrapIfNeeded();
    container_->trackingEngine()->start();
    publish(settings_, container_->settings(), &AppState::settingsChanged);
    if (accountState_.isSignedIn() && !settings_.onboardingCompleted) {
        publish(isOnboardingPresented_, true, &AppState::isOnboardingPresentedChanged);
    }
    container_->notifications()->requestAuthorizationIfNeeded();
    configureGlobalHotkey();
    refreshPermissions();
    refresh();
    tracking_->setSnapshot(container_->trackingEngine()->snapshot());
    sprint_->setSnapshot(container_->sprints()->snapshot());
    std::optional<std::string> warning;
    if (bootstrapError_) {
        const std::string_view lead = accountKey ? "This account's database could not be opened. "
                                                 : "The local database could not be opened. ";
        // The file databaseURL() named, found again without adopting or opening anything.
        const AppPaths& paths = *environment_.paths;
        warning = std::string(lead) + "Running with temporary storage; data will not persist. " +
                  storageWarningText(paths.dataDirectory() / AppPaths::kAccountsFolderName /
                                         AppPaths::accountFolderName(accountKey) /
                                         AppPaths::kDatabaseFileName,
                                     *bootstrapError_);
    }
    // The welcome screen shows it too: signed out, no window alert is there to tell it.
    publish(storageWarning_, warning, &AppState::storageWarningChanged);
    if (warning) {
        setAlertMessage(std::move(warning));
    }
}

// Each callback only schedules its work: it reads the engine or sprint service when it runs,
// so a burst of changes all publish the latest snapshot, and it acts on whichever container
// is current by then.
void AppState::wireContainerCallbacks() {
    TrackingEngine& engine = *container_->trackingEngine();
    const QPointer<AppState> self(this);
    engine.setOnChange([self] {
        if (!self.isNull()) {
            self->postToSelf([](AppState& state) {
                state.tracking_->setSnapshot(state.container_->trackingEngine()->snapshot());
                state.updateFlame();
            });
        }
    });
    engine.setOnDataChange([self] {
        if (!self.isNull()) {
            self->postToSelf([](AppState& state) { state.refresh(); });
        }
    });
    wireGoogleDocsTriggers(engine);
    engine.setOnSessionEnded([self] {
        if (!self.isNull()) {
            self->postToSelf([](AppState& state) { state.publishCommunityStats(); });
        }
    });
    container_->sprints()->setOnChange([self] {
        if (!self.isNull()) {
            self->postToSelf([](AppState& state) {
                state.sprint_->setSnapshot(state.container_->sprints()->snapshot());
                state.updateFlame();
            });
        }
    });
}

void AppState::refresh() {
    publish(settings_, container_->settings(), &AppState::settingsChanged);
    publish(dataVersion_, dataVersion_ + 1, &AppState::dataVersionChanged);
    TrackingEngine& engine = *container_->trackingEngine();
    engine.reloadToday();
    tracking_->setSnapshot(engine.snapshot());
    sprint_->setSnapshot(container_->sprints()->snapshot());
    refreshFlameInputs();
    updateFlame();
    publishCommunityStats();
}

void AppState::updateFlame() {
    const TrackingSnapshot& snapshot = tracking_->snapshot();
    std::optional<double> secondsSinceActivity;
    if (snapshot.lastActivityAt) {
        secondsSinceActivity = environment_.dateProvider->now().secondsSince1970() -
                               snapshot.lastActivityAt->secondsSince1970();
    }
    const FlameState state =
        WriterVitality::flame(snapshot.isSessionOpen(), snapshot.state, secondsSinceActivity,
                              snapshot.todayNetWords, cachedDailyGoalWords_, cachedStreak_);
    flame_->setState(state);
    environment_.windowIconFlame->update(state, dashboardOpen_);
    environment_.hud->update(settings_.effectiveHUDEnabled() && snapshot.isSessionOpen() &&
                             snapshot.hudEligible);
    const bool sprintActive = sprint_->snapshot().isActive;
    environment_.writingIsland->setSprintActive(sprintActive);
    if (settings_.effectiveWritingIslandEnabled() && (snapshot.isSessionOpen() || sprintActive)) {
        environment_.writingIsland->show();
    } else {
        environment_.writingIsland->hide();
    }
}

void AppState::refreshPermissions() {
    publish(permissionStatuses_, environment_.permissionProvider->allStatuses(),
            &AppState::permissionStatusesChanged);
}

void AppState::configureGlobalHotkey() {
    GlobalHotkeyRegistering& hotkey = *environment_.globalHotkey;
    hotkey.unregister();
    hotkey.setOnTrigger(nullptr);
    const auto& configuration = settings_.globalHotkey;
    if (globalHotkeySuspended_ || !configuration || !configuration->enabled) {
        return;
    }
    hotkey.setOnTrigger([self = QPointer<AppState>(this)] {
        if (!self.isNull()) {
            self->postToSelf([](AppState& state) { state.toggleSession(); });
        }
    });
    if (!hotkey.register_(configuration->keyCode, configuration->carbonModifiers) &&
        !loggedHotkeyRefusal_) {
        // Another client holds the combination, or there is no display: the hotkey stays
        // inactive. Said once, not at every settings change.
        loggedHotkeyRefusal_ = true;
        Log::app().notice("the global hotkey could not be registered");
    }
}

void AppState::setGlobalHotkeySuspended(bool suspended) {
    globalHotkeySuspended_ = suspended;
    configureGlobalHotkey();
}

void AppState::toggleSession() {
    TrackingEngine& engine = *container_->trackingEngine();
    if (tracking_->snapshot().isSessionOpen()) {
        engine.stopSession();
        container_->notifications()->evaluateGoals(*container_->statistics());
    } else {
        engine.startManualSession(settings_.currentProjectID, settings_.defaultSessionType,
                                  std::nullopt);
    }
    refresh();
}

// The account flow is in AppStateAccount.cpp.

// --- Update check ---

void AppState::checkForUpdates(bool force) {
    const Date now = environment_.dateProvider->now();
    if (!force) {
        const auto last = environment_.preferences->date(kUpdateLastCheckKey);
        // A date more than a day ahead (a clock once set wrong) counts as none.
        const double elapsed = last ? now.secondsSince1970() - last->secondsSince1970() : 0;
        if (last && elapsed < kUpdateCheckInterval && elapsed >= -kUpdateCheckInterval) {
            return;
        }
    }
    // Before the request, so a check that fails still counts as done.
    environment_.preferences->set(kUpdateLastCheckKey, now);
    runRequest<std::optional<UpdateInfo>>(
        [checker = updateChecker_.get(), version = environment_.configuration.appVersion](
            std::stop_token stop) { return checker->check(version, stop); },
        [this](std::optional<UpdateInfo> update) {
            if (!update ||
                update->version == environment_.preferences->string(kUpdateDismissedKey)) {
                return;
            }
            publish(availableUpdate_, std::move(update), &AppState::availableUpdateChanged);
        },
        ReplyScope::anyScope);
}

// --- Window layer ---

void AppState::applicationDidBecomeActive() {
    environment_.permissionProvider->refresh();
    refreshPermissions();
    checkForUpdates(false);
    retryAccountIfOffline();
}

void AppState::otherApplicationActivated() {
    pollIfBrowserFrontmost();
}

bool AppState::showDashboard() {
    if (!hasOpenDashboardAction_) {
        wantsDashboard_ = true;
        return false;
    }
    wantsDashboard_ = false;
    dashboardOpen_ = true;
    updateFlame();
    environment_.dashboardHost->open();
    environment_.dashboardHost->raise();
    return true;
}

void AppState::installOpenDashboardAction() {
    hasOpenDashboardAction_ = true;
    if (wantsDashboard_) {
        showDashboard();
    }
}

void AppState::registerDashboardWindow(QObject* window) {
    if (window == nullptr) {
        return;
    }
    dashboardWindow_ = window;
    dashboardOpen_ = true;
    updateFlame();
}

void AppState::dashboardDidClose(QObject* window) {
    if (window == nullptr || window != dashboardWindow_.data()) {
        return;
    }
    dashboardWindow_.clear();
    dashboardOpen_ = false;
    environment_.windowIconFlame->reset();
}

void AppState::closeDashboard() {
    if (!dashboardWindow_.isNull()) {
        environment_.dashboardHost->close();
    }
}

void AppState::setAlertMessage(std::optional<std::string> message) {
    publish(alertMessage_, std::move(message), &AppState::alertMessageChanged);
}

void AppState::setAutomationPermissionWarning(bool warning) {
    publish(automationPermissionWarning_, warning, &AppState::automationPermissionWarningChanged);
}

// --- Writer identity inputs ---

void AppState::refreshFlameInputs() {
    StatisticsService& statistics = *container_->statistics();
    cachedDailyGoalWords_ = std::nullopt;
    for (const GoalProgress& progress : statistics.goalProgress()) {
        if (progress.goal.period == GoalPeriod::daily &&
            progress.goal.metric == GoalMetric::words) {
            // A target that is not a finite whole-number range gives no goal.
            cachedDailyGoalWords_ = checkedInteger<std::int64_t>(std::round(progress.goal.target));
            break;
        }
    }
    const StreakStatistics streaks = statistics.streakStatistics();
    cachedStreak_ = streaks.currentStreak;

    const LifetimeStatistics lifetime = statistics.lifetimeStatistics();
    WriterIdentityInputs inputs;
    inputs.allTimeWords = lifetime.lifetimeNetWords;
    inputs.sessions = lifetime.totalSessions;
    inputs.currentStreak = streaks.currentStreak;
    inputs.longestStreak = streaks.longestStreak;
    inputs.averageWordsPerSession = lifetime.averageWordsPerSession;
    inputs.longestSessionSeconds = container_->analytics()->longestCompletedSessionMinutes() * 60;
    auto [hours, weekdays] = weekdayHourHistograms();
    inputs.hourHistogram = std::move(hours);
    inputs.weekdayHistogram = std::move(weekdays);

    const std::uint64_t seed = SessionRibbonBuilder::seed(
        dataAccountKey_ ? std::string_view(*dataAccountKey_) : localIdentityKey);
    WriterTitle title = WriterTitleBuilder::title(inputs, seed);
    const std::string symbol = title.symbol;
    publish(writerTitle_, std::optional(std::move(title)), &AppState::writerTitleChanged);
    publish(writerDNA_, std::optional(WriterDNABuilder::dna(seed, inputs)),
            &AppState::writerDNAChanged);
    publish(writerSigil_,
            std::optional(WritingSigilBuilder::sigil(seed, inputs, recentDayBeads(60), symbol)),
            &AppState::writerSigilChanged);
}

std::pair<std::vector<std::int64_t>, std::vector<std::int64_t>> AppState::weekdayHourHistograms() {
    StatisticsService& statistics = *container_->statistics();
    const Date now = environment_.dateProvider->now();
    const Date from = statistics.firstDataDate().value_or(now);
    std::vector<std::int64_t> hours(24, 0);
    std::vector<std::int64_t> weekdays(7, 0);
    for (const HourWeekdayCell& cell : statistics.hourWeekdayMatrix(from, now)) {
        if (cell.hour >= 0 && cell.hour <= 23) {
            hours[static_cast<std::size_t>(cell.hour)] =
                saturatingAdd(hours[static_cast<std::size_t>(cell.hour)], cell.words);
        }
        if (cell.weekday >= 1 && cell.weekday <= 7) {
            weekdays[static_cast<std::size_t>(cell.weekday - 1)] =
                saturatingAdd(weekdays[static_cast<std::size_t>(cell.weekday - 1)], cell.words);
        }
    }
    return {std::move(hours), std::move(weekdays)};
}

std::vector<WritingSigil::Bead> AppState::recentDayBeads(int limit) {
    StatisticsService& statistics = *container_->statistics();
    const CalendarContext calendar = statistics.calendar();
    const Date today = calendar.startOfDay(environment_.dateProvider->now());
    const Date first = calendar.addingDays(1 - static_cast<std::int64_t>(limit), today);
    std::map<std::string, std::int64_t> netWordsByDay;
    for (const DailyStatistics& day : statistics.dailyStatistics(first, today)) {
        netWordsByDay.emplace(day.dayKey, day.netWords);
    }
    std::vector<WritingSigil::Bead> beads;
    for (const Date day : calendar.days(first, today)) {
        const auto found = netWordsByDay.find(calendar.dayKey(day));
        beads.push_back({day, found != netWordsByDay.end() ? found->second : 0});
    }
    return beads;
}

}  // namespace lexmoor::app
