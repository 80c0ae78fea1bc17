#include <gtest/gtest.h>

#include <memory>

#include "fakes/FakePermissionProvider.h"
#include "model/Goal.h"
#include "platform/FakeNotificationServer.h"
#include "platform/PlatformHarness.h"
#include "services/NotificationService.h"
#include "services/ServicesHarness.h"
#include "services/linux/DBusNotificationSender.h"
#include "store/GoalRepository.h"
#include "store/SettingsRepository.h"

namespace lexmoor {
namespace {

using testing::ServicesHarness;
using testing::utc;

TEST(NotificationServiceOverDBus, ACompleteDailyGoalReplacesItselfUntilMidnight) {
    LEXMOOR_REQUIRE_BUS(session, sessionBus);
    testing::FakeNotificationServer server(session, {"body"});
    ASSERT_TRUE(server.ready());

    ServicesHarness harness;  // now: 2024-06-07 16:00 UTC
    UserSettings settings = UserSettings::defaultSettings();
    settings.notificationsEnabled = true;
    SettingsRepository(harness.store).save(settings);
    GoalRepository(harness.store)
        .insert(Goal{.id = "g1",
                     .period = GoalPeriod::daily,
                     .metric = GoalMetric::activeMinutes,
                     .target = 20,
                     .startDate = utc(2024, 1, 1),
                     .enabled = true,
                     .createdAt = utc(2024, 1, 1)});
    harness.insert(ServicesHarness::closedSession("today", utc(2024, 6, 7, 9), 30));
    harness.insert(ServicesHarness::closedSession("tomorrow", utc(2024, 6, 8, 0, 10), 30));
    harness.statistics()->rebuildDailyAggregates();
    NotificationService service(harness.database, std::make_shared<DBusNotificationSender>(session),
                                std::make_shared<fakes::FakePermissionProvider>(), harness.clock);

    service.evaluateGoals(*harness.statistics());
    service.evaluateGoals(*harness.statistics());
    harness.clock->set(utc(2024, 6, 8, 1));
    service.evaluateGoals(*harness.statistics());
    ASSERT_TRUE(server.received().waitFor(3));

    const auto calls = server.received().values();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].summary, "Goal reached");
    EXPECT_EQ(calls[0].body, "You reached your active minutes goal for today.");
    EXPECT_EQ(calls[0].hints.at("desktop-entry"), "quorvane");
    EXPECT_EQ(calls[0].replacesID, 0u);
    EXPECT_EQ(calls[1].replacesID, 1u) << "the same goal on the same day replaces";
    EXPECT_EQ(calls[2].replacesID, 0u) << "a new day is a new notification";
}

}  // namespace
}  // namespace lexmoor
