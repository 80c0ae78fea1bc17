#include "store/AssociationRuleRepository.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/DateProviding.h"
#include "model/LexmoorError.h"
#include "model/Uuid.h"
#include "store/RepositoryTestSupport.h"

namespace lexmoor {
namespace {

using RuleType = AssociationRule::RuleType;

class AssociationRuleRepositoryTest : public RepositoryFixture<AssociationRuleRepository> {
  protected:
    AssociationRuleRepositoryTest() { insertParentProjects(*database); }
};

TEST_F(AssociationRuleRepositoryTest, AddsListsAndDeletesRules) {
    const AssociationRule late{.id = "late",
                               .projectID = "P1",
                               .type = RuleType::applicationProject,
                               .value = "A1",
                               .createdAt = Date(300.5)};
    const AssociationRule early{.id = "early",
                                .projectID = "P2",
                                .type = RuleType::documentName,
                                .value = "Chapter",
                                .createdAt = Date(100.25)};
    const AssociationRule middle{.id = "middle",
                                 .projectID = "P1",
                                 .type = RuleType::filePath,
                                 .value = "/home/w/a.odt",
                                 .createdAt = Date(200.125)};
    for (const auto& rule : {late, early, middle}) {
        repository.insert(rule);
    }

    EXPECT_EQ(repository.all(), (std::vector<AssociationRule>{early, middle, late}));
    auto forProject = ids(repository.rulesForProject("P1"));
    std::sort(forProject.begin(), forProject.end());  // no order is promised
    EXPECT_EQ(forProject, (Ids{"late", "middle"}));

    repository.delete_("middle");
    repository.delete_("unknown");
    EXPECT_EQ(ids(repository.all()), (Ids{"early", "late"}));
}

TEST_F(AssociationRuleRepositoryTest, RuleForNoStoredProjectIsRefused) {
    for (const char* projectID : {"", "unknown"}) {
        SCOPED_TRACE(projectID);
        EXPECT_THROW(repository.insert({.id = "r",
                                        .projectID = projectID,
                                        .type = RuleType::folderPath,
                                        .value = "/home/w",
                                        .createdAt = Date(1)}),
                     LexmoorError);
    }
    EXPECT_TRUE(repository.all().empty());
}

TEST_F(AssociationRuleRepositoryTest, BadRowsReadWithTheirFallbacks) {
    database->execute(
        "INSERT INTO association_rules (id, project_id, type, value, created_at) VALUES "
        "('bad', 'P1', 'FilePath', 7, 'later');");
    const Date before = clock->now();
    const auto stored = repository.all();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].type, RuleType::folderPath);
    EXPECT_EQ(stored[0].value, "7");
    EXPECT_GE(stored[0].createdAt, before);

    // The schema forbids a NULL identifier or time, so that row is built by hand.
    const auto mapped = AssociationRuleRepository::map(
        Row(Row::Storage{{"id", SQLValue::null()}, {"created_at", SQLValue::null()}}), *clock);
    EXPECT_TRUE(isUUIDString(mapped.id));
    EXPECT_EQ(mapped.projectID, "");
    EXPECT_EQ(mapped.type, RuleType::folderPath);
    EXPECT_EQ(mapped.value, "");
    EXPECT_GE(mapped.createdAt, before);
}

}  // namespace
}  // namespace lexmoor
