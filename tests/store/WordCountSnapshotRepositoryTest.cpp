#include "store/WordCountSnapshotRepository.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/DateProviding.h"
#include "model/Uuid.h"
#include "store/RepositoryTestSupport.h"
#include "store/SQLValuePrinter.h"

namespace lexmoor {
namespace {

WordCountSnapshot snapshot(std::string id, double timestamp, std::optional<std::string> document,
                           std::optional<std::string> project, std::int64_t words) {
    return WordCountSnapshot{.id = std::move(id),
                             .timestamp = Date(timestamp),
                             .documentID = std::move(document),
                             .projectID = std::move(project),
                             .wordCount = words,
                             .characterCount = words * 6,
                             .pageCount = std::nullopt,
                             .source = "word"};
}

using WordCountSnapshotRepositoryTest = RepositoryFixture<WordCountSnapshotRepository>;

TEST_F(WordCountSnapshotRepositoryTest, StoresSnapshotsAndReadsThemOldestFirst) {
    const auto d1Late = snapshot("D1-LATE", 300.75, "D1", "P1", 1200);
    const auto d2 = snapshot("D2", 200, "D2", "P1", 50);
    auto d1Early = snapshot("D1-EARLY", 100.5, "D1", "P2", 1000);
    d1Early.pageCount = 4;
    const auto loose = snapshot("LOOSE", 400, std::nullopt, std::nullopt, 7);
    for (const auto& s : {d1Late, loose, d2, d1Early}) {
        repository.insert(s);
    }

    EXPECT_EQ(repository.all(), (std::vector<WordCountSnapshot>{d1Early, d2, d1Late, loose}));
    EXPECT_EQ(repository.snapshotsForDocument("D1"),
              (std::vector<WordCountSnapshot>{d1Early, d1Late}));
    EXPECT_EQ(ids(repository.snapshotsForProject("P1")),
              (std::vector<std::string>{"D2", "D1-LATE"}));
    // Half-open: the snapshot at the start is in, the one at the end is out.
    EXPECT_EQ(ids(repository.snapshots({Date(200), Date(400)})),
              (std::vector<std::string>{"D2", "D1-LATE"}));
    EXPECT_EQ(repository.latestForDocument("D1"), d1Late);
    EXPECT_EQ(repository.latestForDocument("NONE"), std::nullopt);

    repository.deleteAll();
    EXPECT_TRUE(repository.all().empty());
}

TEST_F(WordCountSnapshotRepositoryTest, UnreadableStoredColumnsTakeTheirFallbacks) {
    const auto stored = snapshot("S", 100, "D", "P", 500);
    const ColumnFallback<WordCountSnapshot> cases[] = {
        {"word_count", SQLValue::text("many"), [](auto& s) { s.wordCount = 0; }},
        // Integer affinity keeps the digits as a number; a real loses its fraction.
        {"word_count", SQLValue::text("42"), [](auto& s) { s.wordCount = 42; }},
        {"word_count", SQLValue::real(42.9), [](auto& s) { s.wordCount = 42; }},
        {"character_count", SQLValue::null(), [](auto& s) { s.characterCount.reset(); }},
        {"character_count", SQLValue::text("lots"), [](auto& s) { s.characterCount.reset(); }},
        {"page_count", SQLValue::blob({1}), [](auto& s) { s.pageCount.reset(); }},
        {"project_id", SQLValue::null(), [](auto& s) { s.projectID.reset(); }},
        {"source", SQLValue::blob({1}), [](auto& s) { s.source = "unknown"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column));
        repository.deleteAll();
        repository.insert(stored);
        overwriteColumn(*database, "word_count_snapshots", c.column, c.value);
        EXPECT_EQ(repository.all(), std::vector<WordCountSnapshot>{c.expected(stored)});
    }
}

TEST_F(WordCountSnapshotRepositoryTest, RowWithoutIdentifierTimeCountOrSourceGetsFallbacks) {
    const Row row(Row::Storage{{"id", SQLValue::null()},
                               {"timestamp", SQLValue::null()},
                               {"word_count", SQLValue::null()},
                               {"source", SQLValue::null()},
                               {"character_count", SQLValue::text("4.5")}});
    const Date before = clock->now();
    const WordCountSnapshot first = WordCountSnapshotRepository::map(row, *clock);
    const Date after = clock->now();

    EXPECT_TRUE(isUUIDString(first.id));
    EXPECT_NE(first.id, WordCountSnapshotRepository::map(row, *clock).id);
    EXPECT_GE(first.timestamp, before);
    EXPECT_LE(first.timestamp, after);
    EXPECT_EQ(first.wordCount, 0);
    EXPECT_EQ(first.characterCount, std::nullopt);
    EXPECT_EQ(first.source, "unknown");
}

}  // namespace
}  // namespace lexmoor
