#include "store/GoalRepository.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/DateProviding.h"
#include "model/LexmoorError.h"
#include "store/RepositoryTestSupport.h"

namespace lexmoor {
namespace {

class GoalRepositoryTest : public RepositoryFixture<GoalRepository> {
  protected:
    GoalRepositoryTest() { insertParentProjects(*database); }

    static Goal goal(std::string id, double createdAt, bool enabled) {
        return {.id = std::move(id), .enabled = enabled, .createdAt = Date(createdAt)};
    }
};

TEST_F(GoalRepositoryTest, ListsByCreationAndEnabledOnly) {
    auto late = goal("late", 300, true);
    late.projectID = "P1";
    repository.insert(late);
    repository.insert(goal("off", 200, false));
    auto early = goal("early", 100, true);
    early.projectID = "P1";
    repository.insert(early);

    EXPECT_EQ(ids(repository.all()), (Ids{"early", "off", "late"}));
    EXPECT_EQ(ids(repository.enabled()), (Ids{"early", "late"}));
    auto forProject = ids(repository.goalsForProject("P1"));
    std::sort(forProject.begin(), forProject.end());  // no order is promised
    EXPECT_EQ(forProject, (Ids{"early", "late"}));
}

TEST_F(GoalRepositoryTest, UnknownProjectIsRefused) {
    auto orphan = goal("orphan", 1, true);
    orphan.projectID = "nope";
    EXPECT_THROW(repository.insert(orphan), LexmoorError);
    EXPECT_TRUE(repository.all().empty());
}

TEST_F(GoalRepositoryTest, StoredBadValuesReadWithTheirFallbacks) {
    database->execute(
        "INSERT INTO goals (id, period, metric, target, start_date, enabled, created_at) VALUES "
        "('bad', 'yearly', 'pages', 'lots', 'monday', 'no', 5);");
    const Date before = clock->now();
    const auto bad = repository.find("bad");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->period, GoalPeriod::daily);
    EXPECT_EQ(bad->metric, GoalMetric::words);
    EXPECT_EQ(bad->target, 0);
    EXPECT_GE(bad->startDate, before);
    // A text flag is unreadable, and an unreadable flag leaves the goal on.
    EXPECT_TRUE(bad->enabled);
    EXPECT_EQ(bad->createdAt, Date(5));
}

}  // namespace
}  // namespace lexmoor
