#include "store/SprintRepository.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/DateProviding.h"
#include "model/LexmoorError.h"
#include "model/NumberText.h"
#include "store/RepositoryTestSupport.h"

namespace lexmoor {
namespace {

using Status = Sprint::Status;

class SprintRepositoryTest : public RepositoryFixture<SprintRepository> {
  protected:
    static Sprint sprint(std::string id, double start, Status status) {
        return {.id = std::move(id),
                .plannedSeconds = 900,
                .startedAt = Date(start),
                .status = status,
                .createdAt = Date(start)};
    }
};

TEST_F(SprintRepositoryTest, HistoryIsLimitedNewestFirst) {
    for (int index = 1; index <= 60; ++index) {
        repository.insert(sprint(text::fromInteger(index), index, Status::completed));
    }

    const auto latest50 = ids(repository.all(50));
    ASSERT_EQ(latest50.size(), 50u);
    EXPECT_EQ(latest50.front(), "60");
    EXPECT_EQ(latest50.back(), "11");
    EXPECT_TRUE(repository.all(0).empty());
    EXPECT_EQ(repository.all(-1).size(), 60u);  // SQLite reads a negative limit as no limit
    EXPECT_EQ(repository.count(), 60);

    repository.deleteAll();
    EXPECT_EQ(repository.count(), 0);
}

TEST_F(SprintRepositoryTest, RunningFollowsTheStoredStatusAlone) {
    auto endedButRunning = sprint("endedButRunning", 300, Status::running);
    endedButRunning.endedAt = Date(400);
    repository.insert(endedButRunning);
    repository.insert(sprint("running", 100, Status::running));
    repository.insert(sprint("done", 200, Status::completed));
    repository.insert(sprint("doneLater", 500, Status::completed));
    repository.insert(sprint("cancelled", 250, Status::cancelled));

    EXPECT_EQ(ids(repository.running()), (Ids{"running", "endedButRunning"}));
    EXPECT_EQ(ids(repository.completed()), (Ids{"doneLater", "done"}));

    auto finished = sprint("running", 100, Status::completed);
    finished.endedAt = Date(1000);
    finished.netWords = 321;
    repository.update(finished);
    EXPECT_EQ(repository.find("running"), finished);
    EXPECT_EQ(ids(repository.running()), (Ids{"endedButRunning"}));
}

TEST_F(SprintRepositoryTest, UnknownProjectIsRefusedButAnUnknownSessionIsKept) {
    auto orphan = sprint("orphan", 1, Status::running);
    orphan.projectID = "nope";
    EXPECT_THROW(repository.insert(orphan), LexmoorError);

    auto gone = sprint("gone", 1, Status::running);
    gone.sessionID = "deleted session";
    repository.insert(gone);
    EXPECT_EQ(ids(repository.all(-1)), (Ids{"gone"}));
}

TEST_F(SprintRepositoryTest, StoredBadValuesReadWithTheirFallbacks) {
    database->execute(
        "INSERT INTO sprints (id, session_type, planned_seconds, target_words, started_at, "
        "net_words, active_seconds, status, created_at) VALUES "
        "('bad', 'Editing', 'long', 'many', 'noon', 'few', x'00', 'paused', 'today');");
    const Date before = clock->now();
    const auto bad = repository.find("bad");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->sessionType, SessionType::unknown);
    EXPECT_EQ(bad->plannedSeconds, 0);
    EXPECT_EQ(bad->targetWords, std::nullopt);
    EXPECT_GE(bad->startedAt, before);
    EXPECT_EQ(bad->netWords, std::nullopt);
    EXPECT_EQ(bad->activeSeconds, 0);
    EXPECT_EQ(bad->status, Status::running);
    EXPECT_GE(bad->createdAt, before);
}

}  // namespace
}  // namespace lexmoor
