#include "store/ProjectRepository.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/DateProviding.h"
#include "store/RepositoryTestSupport.h"

namespace lexmoor {
namespace {

std::vector<std::string> titles(const std::vector<Project>& projects) {
    return fieldValues(projects, &Project::title);
}

class ProjectRepositoryTest : public RepositoryFixture<ProjectRepository> {
  protected:
    void add(const std::string& title, ProjectStatus status, bool archived = false) {
        repository.insert({.id = "id-" + title,
                           .title = title,
                           .status = status,
                           .createdAt = Date(1.7e9),
                           .archivedAt = archived ? std::optional(Date(1.71e9)) : std::nullopt});
    }
};

TEST_F(ProjectRepositoryTest, ListsByTitleIgnoringCaseAndFiltersByStage) {
    add("beta", ProjectStatus::drafting);
    add("Alpha", ProjectStatus::published, /*archived=*/true);
    add("gamma", ProjectStatus::drafting, /*archived=*/true);
    add("Delta", ProjectStatus::complete);
    add("epsilon", ProjectStatus::abandoned);
    add("zeta", ProjectStatus::archived);

    using Titles = std::vector<std::string>;
    EXPECT_EQ(titles(repository.all(false)), (Titles{"beta", "Delta", "epsilon", "zeta"}));
    EXPECT_EQ(titles(repository.all(true)),
              (Titles{"Alpha", "beta", "Delta", "epsilon", "gamma", "zeta"}));
    // An archived date hides a working project; the abandoned and archived stages are neither.
    EXPECT_EQ(titles(repository.active()), (Titles{"beta"}));
    EXPECT_EQ(titles(repository.completed()), (Titles{"Alpha", "Delta"}));
}

TEST_F(ProjectRepositoryTest, FindsByExactTitleCountsAndSetsTheWordCount) {
    EXPECT_EQ(repository.count(), 0);
    add("Ledger", ProjectStatus::idea);

    EXPECT_EQ(repository.findByTitle("ledger"), std::nullopt);
    ASSERT_TRUE(repository.findByTitle("Ledger"));
    EXPECT_EQ(repository.count(), 1);

    repository.updateCurrentWordCount("id-Ledger", 4321);
    repository.updateCurrentWordCount("unknown", 1);
    const auto project = repository.find("id-Ledger");
    ASSERT_TRUE(project);
    EXPECT_EQ(project->currentWordCount, 4321);
    EXPECT_EQ(project->startingWordCount, 0);
}

TEST_F(ProjectRepositoryTest, StoredBadValuesReadWithTheirFallbacks) {
    database->execute(
        "INSERT INTO projects (id, title, type, description, status, target_word_count, "
        "starting_word_count, current_word_count, deadline, created_at) VALUES "
        "('bad', 'Kept', 'Novel', 42, 'bogus', 'many', 'some', x'00', 'soon', 'yesterday');");
    const Date before = clock->now();
    const auto projects = repository.all(true);
    ASSERT_EQ(projects.size(), 1u);
    const Project& project = projects.front();

    EXPECT_EQ(project.id, "bad");
    EXPECT_EQ(project.title, "Kept");
    EXPECT_EQ(project.type, ProjectType::other);  // letter case counts
    EXPECT_EQ(project.description, "42");
    EXPECT_EQ(project.status, ProjectStatus::idea);
    EXPECT_EQ(project.targetWordCount, std::nullopt);
    EXPECT_EQ(project.startingWordCount, 0);
    EXPECT_EQ(project.currentWordCount, 0);
    EXPECT_EQ(project.deadline, std::nullopt);
    EXPECT_GE(project.createdAt, before);
}

}  // namespace
}  // namespace lexmoor
