#include "store/MilestoneRepository.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/LexmoorError.h"
#include "store/RepositoryTestSupport.h"

namespace lexmoor {
namespace {

class MilestoneRepositoryTest : public RepositoryFixture<MilestoneRepository> {
  protected:
    MilestoneRepositoryTest() { insertParentProjects(*database); }

    static Milestone milestone(std::string id, std::string projectID, double createdAt,
                               std::optional<double> target) {
        return {.id = std::move(id),
                .projectID = std::move(projectID),
                .title = "Step",
                .targetValue = target,
                .createdAt = Date(createdAt)};
    }
};

TEST_F(MilestoneRepositoryTest, ListsByTargetWithinAProjectAndByCreationOverall) {
    repository.insert(milestone("big", "P1", 100, 1000));
    repository.insert(milestone("none", "P1", 200, std::nullopt));
    repository.insert(milestone("negative", "P1", 300, -5));
    repository.insert(milestone("other", "P2", 50, 1));

    // A milestone without a target sorts as 0.
    EXPECT_EQ(ids(repository.milestonesForProject("P1")), (Ids{"negative", "none", "big"}));
    EXPECT_EQ(ids(repository.all()), (Ids{"other", "big", "none", "negative"}));
}

TEST_F(MilestoneRepositoryTest, CountsCompletedMilestonesOfEveryProject) {
    EXPECT_EQ(repository.completedCount(), 0);
    auto done = milestone("done", "P1", 1, 10);
    done.completedAt = Date(5);
    auto alsoDone = milestone("alsoDone", "P2", 1, 10);
    alsoDone.completedAt = Date(6);
    repository.insert(done);
    repository.insert(alsoDone);
    repository.insert(milestone("open", "P1", 1, 10));

    EXPECT_EQ(repository.completedCount(), 2);
}

TEST_F(MilestoneRepositoryTest, MilestoneForNoStoredProjectIsRefused) {
    for (const char* projectID : {"", "unknown"}) {
        SCOPED_TRACE(projectID);
        EXPECT_THROW(repository.insert(milestone("m", projectID, 1, 10)), LexmoorError);
    }
    EXPECT_TRUE(repository.all().empty());
}

TEST_F(MilestoneRepositoryTest, UnknownMetricReadsAsNone) {
    database->execute(
        "INSERT INTO milestones (id, project_id, title, target_value, metric, created_at) VALUES "
        "('bad', 'P1', 'Kept', 'far', 'Words', 1), ('good', 'P1', 'Kept', 2, 'words', 1);");
    const auto bad = repository.find("bad");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->metric, std::nullopt);
    EXPECT_EQ(bad->targetValue, std::nullopt);
    EXPECT_EQ(repository.find("good")->metric, GoalMetric::words);
}

}  // namespace
}  // namespace lexmoor
