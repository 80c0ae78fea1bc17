#include "services/AppContainer.h"

#include <cassert>
#include <exception>
#include <utility>

#include "community/JSONFileSocialBackend.h"
#include "model/ApplicationCategory.h"
#include "model/Log.h"
#include "model/Uuid.h"
#include "model/WritingApplication.h"
#include "services/ContainerQuiescing.h"

namespace lexmoor {
namespace {

template <class Value>
const Value& required(const Value& value, const char* message) {
    if (!value) {
        throw LexmoorError::invalidData(message);
    }
    return value;
}

}  // namespace

AppContainer::AppContainer(std::shared_ptr<Database> database, std::filesystem::path dataDirectory,
                           std::shared_ptr<PermissionProviding> permissionProvider,
                           std::shared_ptr<DateProviding> dateProvider,
                           CalendarContext calendarContext,
                           std::shared_ptr<AdapterRegistry> registry,
                           std::shared_ptr<SystemIdleProviding> idleProvider,
                           Environment environment)
    : database_(std::move(required(database, "The container needs a database"))),
      dataDirectory_(std::move(dataDirectory)),
      permissionProvider_(
          std::move(required(permissionProvider, "The container needs a permission provider"))),
      dateProvider_(std::move(required(dateProvider, "The container needs a clock"))),
      calendarContext_(std::move(calendarContext)),
      registry_(std::move(required(registry, "The container needs the adapter registry"))),
      quiescing_(std::make_shared<ContainerQuiescing>()),
      settingsRepository_(database_, dateProvider_),
      applicationRepository_(database_, dateProvider_) {
    required(idleProvider, "The container needs an idle provider");
    required(environment.mainExecutor, "The container needs a main-thread executor");
    required(environment.engineFactory, "The container needs an engine factory");
    required(environment.makeFrontmostMonitor, "The container needs a frontmost monitor");
    required(environment.notificationSender, "The container needs a notification sender");

    try {
        settings_ = settingsRepository_.load();
    } catch (const std::exception& error) {
        Log::app().error(std::string("Settings unreadable; using the defaults: ") + error.what());
        settings_ = UserSettings::defaultSettings();
    }
    statistics_ =
        std::make_shared<StatisticsService>(database_, dateProvider_, calendarContext_, settings_);
    analytics_ = std::make_shared<AnalyticsService>(database_, statistics_, dateProvider_);
    projects_ = std::make_shared<ProjectService>(database_, dateProvider_);
    goals_ = std::make_shared<GoalService>(database_, statistics_, dateProvider_);
    // The session edits and the data operations reach the engine through the hook, which is
    // bound once the engine and the sprint service exist below.
    sessions_ = std::make_shared<SessionService>(database_, statistics_, dateProvider_, quiescing_);
    reports_ = std::make_shared<ReportService>(statistics_, dateProvider_, calendarContext_);
    exportService_ = std::make_shared<ExportService>(database_, dateProvider_);
    std::optional<std::filesystem::path> databaseFile;
    if (const std::optional<std::string> path = database_->filePath()) {
        databaseFile = std::filesystem::path(*path);
    }
    backup_ = std::make_shared<BackupService>(database_, std::move(databaseFile),
                                              dataDirectory_ / "Backups", dateProvider_);
    dataManagement_ =
        std::make_shared<DataManagementService>(database_, backup_, statistics_, quiescing_);
    notifications_ = std::make_shared<NotificationService>(
        database_, environment.notificationSender, permissionProvider_, dateProvider_);
    association_ = std::make_shared<ProjectAssociationService>(database_, dateProvider_);
    social_ = std::make_shared<SocialService>(
        database_, statistics_,
        std::make_shared<JSONFileSocialBackend>(dataDirectory_ / "community.json", dateProvider_),
        dateProvider_);
    std::shared_ptr<FrontmostApplicationMonitoring> frontmost =
        required(environment.makeFrontmostMonitor(), "The frontmost monitor maker gave none");
    trackingEngine_ = TrackingEngine::create({
        .database = database_,
        .permissionProvider = permissionProvider_,
        .dateProvider = dateProvider_,
        .registry = registry_,
        .idleProvider = std::move(idleProvider),
        .projectResolver = association_,
        .calendarContext = calendarContext_,
        .frontmostMonitor = std::move(frontmost),
        .mainExecutor = environment.mainExecutor,
        .factory = environment.engineFactory,
        .ownBundleIdentifier = std::move(environment.ownBundleIdentifier),
    });
    sprints_ = SprintService::create({
        .database = database_,
        .engine = trackingEngine_,
        .dateProvider = dateProvider_,
        .factory = environment.engineFactory,
        .mainExecutor = environment.mainExecutor,
    });
    quiescing_->bind(*this);
}

AppContainer::~AppContainer() {
    // A data management or session service kept beyond the container then holds nothing.
    quiescing_->unbind();
}

std::optional<LexmoorError> AppContainer::saveSettings(const UserSettings& settings) {
    if (trackingEngine_->isQueueCurrent()) {
        assert(!"saving the settings from the engine's queue would wait for itself");
        Log::app().fault("Settings saved from the engine's queue; refused");
        return LexmoorError::unsupported("The settings cannot be saved from the engine's queue.");
    }
    try {
        settingsRepository_.save(settings);
    } catch (const LexmoorError& error) {
        return error;
    } catch (const std::exception& error) {
        return LexmoorError::databaseUnavailable(error.what());
    }
    settings_ = settings;
    statistics_->refreshSettings();
    notifications_->refreshSettings();
    association_->reload();
    trackingEngine_->reloadSettings();
    return std::nullopt;
}

void AppContainer::reloadSettings() {
    try {
        settings_ = settingsRepository_.load();
    } catch (const std::exception& error) {
        Log::app().error(std::string("Settings reload failed; keeping the current copy: ") +
                         error.what());
    }
    statistics_->refreshSettings();
    notifications_->refreshSettings();
    association_->reload();
}

void AppContainer::bootstrapIfNeeded() {
    std::optional<std::int64_t> count;
    bool counted = false;
    try {
        if (const std::optional<SQLValue> value =
                database_->scalar("SELECT COUNT(*) FROM writing_applications;")) {
            count = value->int64Value();
        }
        counted = true;
    } catch (const std::exception& error) {
        Log::app().error(std::string("Bootstrap could not count the writing applications: ") +
                         error.what());
    }
    if (counted && count.value_or(0) == 0) {
        std::vector<std::string> seeded;
        for (const AdapterRegistry::KnownApplication& known : registry_->detectedApplications()) {
            const Date now = dateProvider_->now();
            const WritingApplication application{
                .id = makeUUIDString(),
                .bundleIdentifier = std::string(known.bundleIdentifier),
                .displayName = std::string(known.displayName),
                .iconReference = std::nullopt,
                .adapterType = known.adapterType,
                .category = ApplicationCategory::writing,
                .enabled = true,
                .automaticTrackingEnabled = true,
                .configuration = {},
                .createdAt = now,
                .updatedAt = now,
            };
            try {
                applicationRepository_.insert(application);
                seeded.push_back(application.id);
            } catch (const std::exception& error) {
                Log::app().error(std::string("Bootstrap skipped a writing application: ") +
                                 error.what());
            }
        }
        if (settings_.selectedApplicationIDs.empty() && !seeded.empty()) {
            settings_.selectedApplicationIDs = std::move(seeded);
            try {
                settingsRepository_.save(settings_);
            } catch (const std::exception& error) {
                Log::app().error(std::string("Bootstrap could not store the selection: ") +
                                 error.what());
            }
        }
    }
    statistics_->refreshSettings();
    try {
        goals_->ensureDefaultGoal();
    } catch (const std::exception& error) {
        Log::app().error(std::string("Bootstrap could not ensure the default goal: ") +
                         error.what());
    }
}

}  // namespace lexmoor
