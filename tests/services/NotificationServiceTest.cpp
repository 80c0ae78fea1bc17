#include "services/NotificationService.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fakes/FakePermissionProvider.h"
#include "fakes/RecordingNotificationSender.h"
#include "model/Goal.h"
#include "model/Milestone.h"
#include "services/ServicesHarness.h"
#include "store/GoalRepository.h"
#include "store/SettingsRepository.h"

namespace lexmoor {
namespace {

using testing::ServicesHarness;
using testing::utc;
using Notification = NotificationSending::Notification;
using Sent = std::vector<Notification>;

// The harness's "now" is 2024-06-07 16:00 UTC.
const std::string kToday = "2024-06-07";

struct Fixture {
    ServicesHarness harness;
    std::shared_ptr<fakes::RecordingNotificationSender> sender =
        std::make_shared<fakes::RecordingNotificationSender>();
    std::shared_ptr<fakes::FakePermissionProvider> permissions =
        std::make_shared<fakes::FakePermissionProvider>();
    int goals = 0;
    int sessions = 0;

    void settings(const std::function<void(UserSettings&)>& change) const {
        UserSettings settings = UserSettings::defaultSettings();
        settings.notificationsEnabled = true;
        change(settings);
        SettingsRepository(harness.store).save(settings);
    }
    void goal(const std::string& id, GoalPeriod period, GoalMetric metric, double target) {
        GoalRepository(harness.store)
            .insert(Goal{.id = id,
                         .period = period,
                         .metric = metric,
                         .target = target,
                         .startDate = utc(2024, 1, 1),
                         .enabled = true,
                         .createdAt = utc(2024, 1, 1) + ++goals});
    }
    // A session at 09:00 on the day `daysAgo` before today.
    void wrote(int daysAgo, double minutes, std::int64_t words) {
        harness.insert(ServicesHarness::closedSession("s" + std::to_string(++sessions),
                                                      utc(2024, 6, 7, 9) - daysAgo * 86'400.0,
                                                      minutes, words));
    }
    // A run of writing days ending yesterday.
    void streakOf(int days) {
        for (int daysAgo = 1; daysAgo <= days; ++daysAgo) {
            wrote(daysAgo, 30, 500);
        }
    }
    Sent evaluate() {
        harness.statistics()->rebuildDailyAggregates();
        NotificationService service(harness.database, sender, permissions, harness.clock);
        service.evaluateGoals(*harness.statistics());
        return sender->sent;
    }
};

Notification goalReached(const std::string& goalID, const std::string& metric) {
    return {.title = "Goal reached",
            .body = "You reached your " + metric + " goal for today.",
            .identifier = "goal-" + goalID + "-" + kToday};
}

Notification streakAtRisk(int days) {
    return {.title = "Streak at risk",
            .body = "Your " + std::to_string(days) +
                    "-day writing streak is waiting for today's words.",
            .identifier = "streak-risk-" + kToday};
}

TEST(NotificationService, EvaluatesGoalsAndTheStreakUnderTheSwitches) {
    const struct {
        const char* name;
        std::function<void(UserSettings&)> settings;
        std::function<void(Fixture&)> seed;
        Sent expected;
    } cases[] = {
        {"notifications off: nothing, whatever else holds",
         [](UserSettings& s) { s.notificationsEnabled = false; },
         [](Fixture& f) {
             f.goal("g1", GoalPeriod::daily, GoalMetric::words, 100);
             f.streakOf(5);
             f.wrote(0, 30, 500);
         },
         {}},
        {"two complete daily goals: the first only, and no streak",
         [](UserSettings&) {},
         [](Fixture& f) {
             f.streakOf(5);
             f.goal("g1", GoalPeriod::daily, GoalMetric::activeMinutes, 20);
             f.goal("g2", GoalPeriod::daily, GoalMetric::words, 100);
             f.wrote(0, 30, 0);
         },
         {goalReached("g1", "active minutes")}},
        {"goal switch off: the streak is looked at",
         [](UserSettings& s) { s.notifyOnGoals = false; },
         [](Fixture& f) {
             f.streakOf(4);
             f.goal("g1", GoalPeriod::daily, GoalMetric::sessions, 1);
             f.wrote(0, 0, 0);
         },
         {streakAtRisk(4)}},
        {"complete weekly, monthly, project and deadline goals never say goal reached",
         [](UserSettings&) {},
         [](Fixture& f) {
             for (const auto period : {GoalPeriod::weekly, GoalPeriod::monthly, GoalPeriod::project,
                                       GoalPeriod::deadline}) {
                 f.goal(std::string(rawValue(period)), period, GoalMetric::words, 10);
             }
             f.wrote(0, 30, 500);
         },
         {}},
        {"streak 2 and nothing today: nothing",
         [](UserSettings&) {},
         [](Fixture& f) { f.streakOf(2); },
         {}},
        {"streak 3 and nothing today",
         [](UserSettings&) {},
         [](Fixture& f) { f.streakOf(3); },
         {streakAtRisk(3)}},
        {"streak 3, streak switch off",
         [](UserSettings& s) { s.notifyOnStreaks = false; },
         [](Fixture& f) { f.streakOf(3); },
         {}},
        {"today a session of 0 net words and 0 seconds",
         [](UserSettings&) {},
         [](Fixture& f) {
             f.streakOf(3);
             f.wrote(0, 0, 0);
         },
         {streakAtRisk(3)}},
        {"today 30 active seconds",
         [](UserSettings&) {},
         [](Fixture& f) {
             f.streakOf(3);
             f.wrote(0, 0.5, 0);
         },
         {}},
        {"today 120 net words",
         [](UserSettings&) {},
         [](Fixture& f) {
             f.streakOf(3);
             f.wrote(0, 0, 120);
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fixture;
        fixture.settings(c.settings);
        c.seed(fixture);
        EXPECT_EQ(fixture.evaluate(), c.expected);
    }
}

TEST(NotificationService, EveryEvaluationPostsAgainUnderTheDaysIdentifier) {
    Fixture fixture;
    fixture.settings([](UserSettings&) {});
    fixture.goal("g1", GoalPeriod::daily, GoalMetric::words, 100);
    fixture.wrote(0, 30, 500);
    fixture.harness.insert(
        ServicesHarness::closedSession("tomorrow", utc(2024, 6, 8, 0, 30), 30, 500));
    fixture.harness.statistics()->rebuildDailyAggregates();
    NotificationService service(fixture.harness.database, fixture.sender, fixture.permissions,
                                fixture.harness.clock);

    service.evaluateGoals(*fixture.harness.statistics());
    service.evaluateGoals(*fixture.harness.statistics());
    fixture.harness.clock->set(utc(2024, 6, 8, 1));
    service.evaluateGoals(*fixture.harness.statistics());

    const auto& sent = fixture.sender->sent;
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].identifier, "goal-g1-2024-06-07");
    EXPECT_EQ(sent[1], sent[0]);
    EXPECT_EQ(sent[2].identifier, "goal-g1-2024-06-08");
}

TEST(NotificationService, MilestonesNeedBothSwitches) {
    const Milestone milestone{
        .id = "m1", .projectID = "p1", .title = "Act <II> & done", .createdAt = utc(2024, 1, 1)};
    const struct {
        bool enabled;
        bool onMilestones;
        bool posts;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.enabled << c.onMilestones);
        Fixture fixture;
        fixture.settings([&](UserSettings& s) {
            s.notificationsEnabled = c.enabled;
            s.notifyOnMilestones = c.onMilestones;
        });
        NotificationService service(fixture.harness.database, fixture.sender, fixture.permissions,
                                    fixture.harness.clock);
        service.notifyMilestone(milestone);
        const Sent expected = c.posts ? Sent{{.title = "Milestone complete",
                                              .body = "Act <II> & done",
                                              .identifier = "milestone-m1"}}
                                      : Sent{};
        EXPECT_EQ(fixture.sender->sent, expected);
    }
}

TEST(NotificationService, AsksForPermissionOnlyWhenOnAndUndetermined) {
    const struct {
        bool enabled;
        PermissionState before;
        PermissionState after;
    } cases[] = {
        {false, PermissionState::notDetermined, PermissionState::notDetermined},
        {true, PermissionState::notDetermined, PermissionState::granted},
        {true, PermissionState::denied, PermissionState::denied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.enabled << static_cast<int>(c.before));
        Fixture fixture;
        fixture.settings([&](UserSettings& s) { s.notificationsEnabled = c.enabled; });
        fixture.permissions->states[PermissionKind::notifications] = c.before;
        NotificationService service(fixture.harness.database, fixture.sender, fixture.permissions,
                                    fixture.harness.clock);
        service.requestAuthorizationIfNeeded();
        EXPECT_EQ(fixture.permissions->status(PermissionKind::notifications).state, c.after);
    }
}

TEST(NotificationService, SettingsFollowTheStoreAndSurviveAFailedRead) {
    Fixture fixture;
    fixture.settings([](UserSettings& s) { s.notifyOnStreaks = false; });
    NotificationService service(fixture.harness.database, fixture.sender, fixture.permissions,
                                fixture.harness.clock);
    EXPECT_TRUE(service.settings().notificationsEnabled);
    EXPECT_FALSE(service.settings().notifyOnStreaks);

    fixture.settings([](UserSettings& s) { s.notifyOnGoals = false; });
    service.refreshSettings();
    EXPECT_FALSE(service.settings().notifyOnGoals);
    EXPECT_TRUE(service.settings().notifyOnStreaks);

    fixture.harness.store->execute("DROP TABLE user_settings;");
    service.refreshSettings();
    EXPECT_FALSE(service.settings().notifyOnGoals) << "the copy in hand stays";
}

}  // namespace
}  // namespace lexmoor
