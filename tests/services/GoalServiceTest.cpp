#include <gtest/gtest.h>

#include "model/LexmoorError.h"
#include "services/GoalService.h"
#include "services/ServicesHarness.h"

namespace lexmoor {
namespace {

using testing::ServicesHarness;
using testing::utc;

class GoalServiceTest : public ::testing::Test {
  protected:
    ServicesHarness harness;
    GoalService goals{harness.database, harness.statistics(), harness.clock};
};

TEST_F(GoalServiceTest, ANewDatabaseGetsOneDailyGoalOf500Words) {
    goals.ensureDefaultGoal();
    goals.ensureDefaultGoal();
    ASSERT_EQ(goals.allGoals().size(), 1u);
    const Goal goal = goals.allGoals().front();
    EXPECT_EQ(goal.period, GoalPeriod::daily);
    EXPECT_EQ(goal.metric, GoalMetric::words);
    EXPECT_EQ(goal.target, 500);
    EXPECT_EQ(goal.projectID, std::nullopt);
    EXPECT_EQ(goal.endDate, std::nullopt);
    EXPECT_TRUE(goal.enabled);
    EXPECT_EQ(goal.startDate, harness.clock->now());
    EXPECT_EQ(goal.createdAt, harness.clock->now());
}

TEST_F(GoalServiceTest, ADisabledGoalIsEnoughAndADeletedOneComesBack) {
    goals.ensureDefaultGoal();
    Goal goal = goals.allGoals().front();
    goal.enabled = false;
    goals.update(goal);
    goals.ensureDefaultGoal();
    EXPECT_EQ(goals.allGoals(), std::vector<Goal>{goal});
    EXPECT_TRUE(goals.enabledGoals().empty());

    goals.delete_(goal.id);
    goals.ensureDefaultGoal();
    ASSERT_EQ(goals.allGoals().size(), 1u);
    EXPECT_NE(goals.allGoals().front().id, goal.id);
}

TEST_F(GoalServiceTest, CreatedGoalsAreEnabledAndListedOldestFirst) {
    harness.addProject("P");
    const Goal first = goals.createGoal(GoalPeriod::project, GoalMetric::words, 90'000, "P",
                                        utc(2024, 1, 1), utc(2024, 12, 31));
    harness.clock->advance(60);
    const Goal second = goals.createGoal(GoalPeriod::weekly, GoalMetric::sessions, 5, std::nullopt,
                                         utc(2024, 1, 1), std::nullopt);
    EXPECT_TRUE(first.enabled);
    EXPECT_EQ(goals.allGoals(), (std::vector<Goal>{first, second}));
    EXPECT_EQ(goals.progress().size(), 2u);
}

// The store's foreign key stands: a goal can only name a project that exists.
TEST_F(GoalServiceTest, AGoalNamingAMissingProjectFailsAndStoresNothing) {
    EXPECT_THROW(goals.createGoal(GoalPeriod::daily, GoalMetric::words, 100, "missing",
                                  utc(2024, 1, 1), std::nullopt),
                 LexmoorError);
    EXPECT_TRUE(goals.allGoals().empty());
}

}  // namespace
}  // namespace lexmoor
