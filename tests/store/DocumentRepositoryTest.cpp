#include "store/DocumentRepository.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/DateProviding.h"
#include "model/LexmoorError.h"
#include "store/RepositoryTestSupport.h"

namespace lexmoor {
namespace {

std::optional<std::string> idOf(const std::optional<Document>& document) {
    return document ? std::optional(document->id) : std::nullopt;
}

class DocumentRepositoryTest : public RepositoryFixture<DocumentRepository> {
  protected:
    DocumentRepositoryTest() {
        insertParentProjects(*database);
        insertParentApplications(*database);
    }

    Document document(std::string id, double lastSeen) {
        return {.id = std::move(id), .displayName = "Notes", .lastSeenAt = Date(lastSeen)};
    }
};

TEST_F(DocumentRepositoryTest, LookupsMatchExactlyAndPreferTheLatestSeen) {
    auto stable = document("stable", 10);
    stable.stableIdentifier = "";
    stable.applicationID = "A1";
    auto path = document("path", 20);
    path.filePath = "/home/w/Draft.odt";
    path.applicationID = "A1";
    auto older = document("older", 30);
    older.applicationID = "A1";
    auto latest = document("latest", 50);
    latest.applicationID = "A2";
    for (const auto& d : {stable, path, older, latest}) {
        repository.insert(d);
    }

    struct Case {
        const char* name;
        std::function<std::optional<Document>()> lookup;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        // An empty stable identifier matches only a stored empty one, never a NULL.
        {"empty stable identifier", [&] { return repository.findByStableIdentifier(""); },
         "stable"},
        {"unknown stable identifier", [&] { return repository.findByStableIdentifier("x"); },
         std::nullopt},
        {"exact path", [&] { return repository.findByFilePath("/home/w/Draft.odt"); }, "path"},
        {"path in other letter case",
         [&] { return repository.findByFilePath("/home/w/draft.odt"); }, std::nullopt},
        {"name in one application",
         [&] { return repository.findByDisplayName("Notes", std::string("A1")); }, "older"},
        {"name in any application",
         [&] { return repository.findByDisplayName("Notes", std::nullopt); }, "latest"},
        {"name in other letter case",
         [&] { return repository.findByDisplayName("notes", std::nullopt); }, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(idOf(c.lookup()), c.expected);
    }
}

TEST_F(DocumentRepositoryTest, ListsMostRecentlySeenFirst) {
    repository.insert(document("a", 10));
    repository.insert(document("b", 30));
    repository.insert(document("c", 20));
    repository.assignProject("a", std::string("P1"));
    repository.assignProject("c", std::string("P1"));

    EXPECT_EQ(ids(repository.all()), (Ids{"b", "c", "a"}));
    EXPECT_EQ(ids(repository.documentsForProject("P1")), (Ids{"c", "a"}));
}

TEST_F(DocumentRepositoryTest, TouchAndAssignChangeOneColumnEach) {
    auto stored = document("a", 10);
    stored.filePath = "/home/w/a.odt";
    repository.insert(stored);

    repository.touch("a", Date(99.5));
    repository.assignProject("a", std::string("P1"));
    auto expected = stored;
    expected.lastSeenAt = Date(99.5);
    expected.projectID = "P1";
    EXPECT_EQ(repository.find("a"), expected);

    repository.assignProject("a", std::nullopt);
    expected.projectID = std::nullopt;
    EXPECT_EQ(repository.find("a"), expected);
}

TEST_F(DocumentRepositoryTest, DeleteOrphansKeepsDocumentsWithSessions) {
    repository.insert(document("used", 10));
    repository.insert(document("orphan", 20));
    database->execute(
        "INSERT INTO sessions (id, document_id, started_at) VALUES ('S1', 'used', 0), "
        "('S2', NULL, 0);");

    repository.deleteOrphans();

    EXPECT_EQ(ids(repository.all()), (Ids{"used"}));
}

TEST_F(DocumentRepositoryTest, UnknownProjectOrApplicationIsRefused) {
    auto unknownProject = document("a", 10);
    unknownProject.projectID = "nope";
    auto unknownApplication = document("b", 10);
    unknownApplication.applicationID = "nope";

    EXPECT_THROW(repository.insert(unknownProject), LexmoorError);
    EXPECT_THROW(repository.insert(unknownApplication), LexmoorError);
    EXPECT_TRUE(repository.all().empty());
}

TEST_F(DocumentRepositoryTest, StoredBadTimesReadAsTheTimeOfReading) {
    database->execute(
        "INSERT INTO documents (id, display_name, created_at, last_seen_at) VALUES "
        "('bad', 'Kept', 'then', x'01');");
    const Date before = clock->now();
    const auto found = repository.find("bad");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->displayName, "Kept");
    EXPECT_GE(found->createdAt, before);
    EXPECT_GE(found->lastSeenAt, before);
}

}  // namespace
}  // namespace lexmoor
