#include "services/NotificationService.h"

#include <utility>

#include "model/EnumTable.h"
#include "model/GoalMetric.h"
#include "model/GoalPeriod.h"
#include "model/LexmoorError.h"
#include "model/NumberText.h"
#include "model/PermissionKind.h"
#include "model/PermissionState.h"

namespace lexmoor {
namespace {

std::string lowercased(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return result;
}

}  // namespace

NotificationService::NotificationService(std::shared_ptr<Database> database,
                                         std::shared_ptr<NotificationSending> sender,
                                         std::shared_ptr<PermissionProviding> permissions,
                                         std::shared_ptr<const DateProviding> clock)
    : sender_(std::move(sender)),
      permissions_(std::move(permissions)),
      clock_(clock ? std::move(clock) : std::make_shared<SystemDateProvider>()),
      settingsRepository_(std::move(database), clock_),
      settings_(UserSettings::defaultSettings()) {
    refreshSettings();
}

void NotificationService::refreshSettings() {
    try {
        settings_ = settingsRepository_.load();
    } catch (const LexmoorError&) {
        // The copy in hand stays: the switches the user last saw keep working.
    }
}

void NotificationService::requestAuthorizationIfNeeded() {
    if (!settings_.notificationsEnabled || !permissions_) {
        return;
    }
    if (permissions_->status(PermissionKind::notifications).state ==
        PermissionState::notDetermined) {
        permissions_->request(PermissionKind::notifications);
    }
}

void NotificationService::post(const std::string& title, const std::string& body,
                               const std::string& identifier) {
    if (!settings_.notificationsEnabled || !sender_) {
        return;
    }
    sender_->send({.title = title, .body = body, .identifier = identifier});
}

void NotificationService::evaluateGoals(StatisticsService& statistics) {
    if (!settings_.notificationsEnabled) {
        return;
    }
    const Date now = clock_->now();
    const std::string dayKey = statistics.calendar().dayKey(now);
    for (const GoalProgress& progress : statistics.goalProgress()) {
        if (progress.isComplete && progress.goal.period == GoalPeriod::daily &&
            settings_.notifyOnGoals) {
            post(std::string(kGoalTitle),
                 "You reached your " + lowercased(displayName(progress.goal.metric)) +
                     " goal for today.",
                 "goal-" + progress.goal.id + "-" + dayKey);
            return;
        }
    }
    if (!settings_.notifyOnStreaks) {
        return;
    }
    const std::int64_t streak = statistics.streakStatistics().currentStreak;
    if (streak < kStreakReminderDays) {
        return;
    }
    const DailyStatistics today = statistics.dailyStatistics(now);
    if (today.sessionCount <= 0 || (today.netWords == 0 && !(today.activeSeconds > 0))) {
        post(std::string(kStreakTitle),
             "Your " + text::fromInteger(streak) +
                 "-day writing streak is waiting for today's words.",
             "streak-risk-" + dayKey);
    }
}

void NotificationService::notifyMilestone(const Milestone& milestone) {
    if (settings_.notificationsEnabled && settings_.notifyOnMilestones) {
        post(std::string(kMilestoneTitle), milestone.title, "milestone-" + milestone.id);
    }
}

}  // namespace lexmoor
