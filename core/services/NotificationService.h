#pragma once

#include <memory>
#include <string>

#include "model/DateProviding.h"
#include "model/Milestone.h"
#include "model/UserSettings.h"
#include "services/NotificationSending.h"
#include "statistics/StatisticsService.h"
#include "store/Database.h"
#include "store/SettingsRepository.h"
#include "tracking/PermissionProviding.h"

namespace lexmoor {

// Posts the three local notifications (a daily goal reached, a streak at risk, a milestone
// completed) under the user's switches, and asks for permission when notifications are on.
//
// Nothing records what was posted: every evaluation whose conditions hold posts again, under
// the same identifier for the same goal and day, the same day's streak or the same milestone,
// so the repeat replaces the earlier notification instead of adding one.
//
// Lives on the main thread: the settings copy is read and written there only.
class NotificationService final {
  public:
    static constexpr std::string_view kGoalTitle = "Goal reached";
    static constexpr std::string_view kStreakTitle = "Streak at risk";
    static constexpr std::string_view kMilestoneTitle = "Milestone complete";
    // A current streak this long or longer is worth a reminder.
    static constexpr std::int64_t kStreakReminderDays = 3;

    // Loads the settings, the defaults when they cannot be read. "Now" (the day keys, today's
    // figures) comes from `clock`: the system clock in the application.
    NotificationService(std::shared_ptr<Database> database,
                        std::shared_ptr<NotificationSending> sender,
                        std::shared_ptr<PermissionProviding> permissions,
                        std::shared_ptr<const DateProviding> clock);

    const UserSettings& settings() const { return settings_; }
    // Re-reads the stored settings, keeping the previous copy when the read fails.
    void refreshSettings();

    // With notifications on and their permission not yet determined, asks the permission
    // provider, which probes the notification server again.
    void requestAuthorizationIfNeeded();
    // Sends at once when notifications are on; otherwise nothing.
    void post(const std::string& title, const std::string& body, const std::string& identifier);
    // At most one notification per call: the first complete daily goal, else the streak
    // reminder.
    void evaluateGoals(StatisticsService& statistics);
    void notifyMilestone(const Milestone& milestone);

  private:
    const std::shared_ptr<NotificationSending> sender_;
    const std::shared_ptr<PermissionProviding> permissions_;
    const std::shared_ptr<const DateProviding> clock_;
    const SettingsRepository settingsRepository_;
    UserSettings settings_;  // main thread only
};

}  // namespace lexmoor
