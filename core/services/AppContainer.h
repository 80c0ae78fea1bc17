#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "analytics/AnalyticsService.h"
#include "community/SocialService.h"
#include "model/CalendarContext.h"
#include "model/DateProviding.h"
#include "model/LexmoorError.h"
#include "model/UserSettings.h"
#include "services/BackupService.h"
#include "services/DataManagementService.h"
#include "services/ExportService.h"
#include "services/GoalService.h"
#include "services/NotificationSending.h"
#include "services/NotificationService.h"
#include "services/ProjectAssociationService.h"
#include "services/ProjectService.h"
#include "services/ReportService.h"
#include "services/SessionService.h"
#include "services/SprintService.h"
#include "statistics/StatisticsService.h"
#include "store/Database.h"
#include "store/SettingsRepository.h"
#include "store/WritingApplicationRepository.h"
#include "tracking/AdapterRegistry.h"
#include "tracking/FrontmostApplicationMonitoring.h"
#include "tracking/MainThreadExecutor.h"
#include "tracking/OwnApplication.h"
#include "tracking/PermissionProviding.h"
#include "tracking/SystemIdleProviding.h"
#include "tracking/TrackingEngine.h"
#include "tracking/TrackingEngineFactory.h"

namespace lexmoor {

class ContainerQuiescing;

// The composition root of one data scope: given one open database and the folder it belongs
// to, builds every service the rest of the system uses over that database, with the tracking
// engine and the sprint service, and keeps them while the database is in use. It also keeps the
// current copy of the settings record and is the one path by which a changed record reaches
// the services that cache it, and it seeds a database on its first use.
//
// Nothing is started by construction. The owner builds the container, wires the engine's and
// the sprint service's callbacks, calls bootstrapIfNeeded(), then starts the engine; before
// dropping it the owner stops the sprint service, ends the engine's open session and stops the
// engine: the container itself stops nothing when released.
//
// Built and used on the main thread; it has no lock of its own. saveSettings() waits for the
// engine's queue, so it must never be called there. The engine and the sprint service are
// shared: work already queued may still reach them after the container is gone.
class AppContainer final {
  public:
    // What reaches the desktop, handed in so that tests build whole containers over an
    // in-memory database with no display and no bus. The application locator behind
    // application detection stays process-wide (tests swap its backend).
    struct Environment {
        // Where the engine's and the sprint service's callbacks run.
        std::shared_ptr<MainThreadExecutor> mainExecutor;
        // The engine's and the sprint service's queues, the sleep and time-change monitors.
        std::shared_ptr<TrackingEngineFactory> engineFactory;
        // Makes the engine's monitor of the application in front; it must not connect before
        // the engine starts it.
        std::function<std::shared_ptr<FrontmostApplicationMonitoring>()> makeFrontmostMonitor;
        std::shared_ptr<NotificationSending> notificationSender;
        // The application the engine runs in, never tracked.
        std::string ownBundleIdentifier{kOwnBundleIdentifier};
    };

    // Builds everything; starts nothing. Throws LexmoorError::invalidData only for a missing
    // argument; a database that does not work shows up later as the services' errors.
    AppContainer(std::shared_ptr<Database> database, std::filesystem::path dataDirectory,
                 std::shared_ptr<PermissionProviding> permissionProvider,
                 std::shared_ptr<DateProviding> dateProvider, CalendarContext calendarContext,
                 std::shared_ptr<AdapterRegistry> registry,
                 std::shared_ptr<SystemIdleProviding> idleProvider, Environment environment);
    ~AppContainer();

    // The services' hooks hold its address.
    AppContainer(const AppContainer&) = delete;
    AppContainer& operator=(const AppContainer&) = delete;

    const std::shared_ptr<Database>& database() const { return database_; }
    // Holds the scope's database file, the "Backups" folder and "community.json".
    const std::filesystem::path& dataDirectory() const { return dataDirectory_; }
    const std::shared_ptr<PermissionProviding>& permissionProvider() const {
        return permissionProvider_;
    }
    const std::shared_ptr<DateProviding>& dateProvider() const { return dateProvider_; }
    const CalendarContext& calendarContext() const { return calendarContext_; }
    const std::shared_ptr<StatisticsService>& statistics() const { return statistics_; }
    const std::shared_ptr<AnalyticsService>& analytics() const { return analytics_; }
    const std::shared_ptr<ProjectService>& projects() const { return projects_; }
    const std::shared_ptr<GoalService>& goals() const { return goals_; }
    const std::shared_ptr<SessionService>& sessions() const { return sessions_; }
    const std::shared_ptr<ReportService>& reports() const { return reports_; }
    // (`export` is a keyword, hence the underscore.)
    const std::shared_ptr<ExportService>& export_() const { return exportService_; }
    const std::shared_ptr<BackupService>& backup() const { return backup_; }
    const std::shared_ptr<DataManagementService>& dataManagement() const { return dataManagement_; }
    const std::shared_ptr<NotificationService>& notifications() const { return notifications_; }
    const std::shared_ptr<ProjectAssociationService>& association() const { return association_; }
    const std::shared_ptr<SocialService>& social() const { return social_; }
    const std::shared_ptr<TrackingEngine>& trackingEngine() const { return trackingEngine_; }
    const std::shared_ptr<SprintService>& sprints() const { return sprints_; }
    const SettingsRepository& settingsRepository() const { return settingsRepository_; }
    const WritingApplicationRepository& applicationRepository() const {
        return applicationRepository_;
    }

    // The container's copy of the stored record; changed only by the three operations below.
    const UserSettings& settings() const { return settings_; }

    // Stores `settings`, then makes every cache follow it: the statistics, notification and
    // association services re-read it, and the engine reloads it on its queue while the caller
    // waits and then publishes a snapshot with the data-changed signal. When the store fails
    // the error is returned and nothing changes: the container keeps the stored copy and no
    // service reloads. Never from the engine's queue (asserts; refused with an error).
    std::optional<LexmoorError> saveSettings(const UserSettings& settings);
    // Re-reads the stored record (keeping the current copy when that fails) into the container
    // and the statistics, notification and association services; the engine is not told.
    void reloadSettings();
    // On a database's first use (no writing application stored): stores the detected writing
    // applications and, when the selection is empty, selects them; then refreshes the
    // statistics settings and ensures the default goal. Failures are logged and skipped.
    void bootstrapIfNeeded();

  private:
    // Given, set once.
    const std::shared_ptr<Database> database_;
    const std::filesystem::path dataDirectory_;
    const std::shared_ptr<PermissionProviding> permissionProvider_;
    const std::shared_ptr<DateProviding> dateProvider_;
    const CalendarContext calendarContext_;
    // Detection at bootstrap; the engine holds it too.
    const std::shared_ptr<AdapterRegistry> registry_;
    // Made first, bound once the engine and the sprint service exist.
    std::shared_ptr<ContainerQuiescing> quiescing_;

    // Built in this order, once, in the constructor; released in the reverse order, so the
    // sprint service goes first.
    std::shared_ptr<StatisticsService> statistics_;
    std::shared_ptr<AnalyticsService> analytics_;
    std::shared_ptr<ProjectService> projects_;
    std::shared_ptr<GoalService> goals_;
    std::shared_ptr<SessionService> sessions_;
    std::shared_ptr<ReportService> reports_;
    std::shared_ptr<ExportService> exportService_;
    std::shared_ptr<BackupService> backup_;
    std::shared_ptr<DataManagementService> dataManagement_;
    std::shared_ptr<NotificationService> notifications_;
    std::shared_ptr<ProjectAssociationService> association_;
    std::shared_ptr<SocialService> social_;
    std::shared_ptr<TrackingEngine> trackingEngine_;
    std::shared_ptr<SprintService> sprints_;
    // Stateless; the container's own access to its two tables.
    const SettingsRepository settingsRepository_;
    const WritingApplicationRepository applicationRepository_;
    UserSettings settings_;  // main thread only
};

}  // namespace lexmoor
