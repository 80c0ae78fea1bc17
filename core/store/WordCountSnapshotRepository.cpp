#include "store/WordCountSnapshotRepository.h"

#include <string_view>
#include <utility>

#include "store/RepositorySupport.h"
#include "store/RowMapping.h"

namespace lexmoor {
namespace {

constexpr std::string_view kInsert =
    "INSERT INTO word_count_snapshots (id, timestamp, document_id, project_id, word_count,\n"
    "    character_count, page_count, source)\nVALUES (?,?,?,?,?,?,?,?);";
constexpr std::string_view kForDocument =
    "SELECT * FROM word_count_snapshots WHERE document_id = ? ORDER BY timestamp;";
constexpr std::string_view kForProject =
    "SELECT * FROM word_count_snapshots WHERE project_id = ? ORDER BY timestamp;";
constexpr std::string_view kInInterval =
    "SELECT * FROM word_count_snapshots WHERE timestamp >= ? AND timestamp < ? ORDER BY "
    "timestamp;";
constexpr std::string_view kLatestForDocument =
    "SELECT * FROM word_count_snapshots WHERE document_id = ? ORDER BY timestamp DESC LIMIT 1;";
constexpr std::string_view kAll = "SELECT * FROM word_count_snapshots ORDER BY timestamp;";
constexpr std::string_view kDeleteAll = "DELETE FROM word_count_snapshots;";

}  // namespace

WordCountSnapshotRepository::WordCountSnapshotRepository(std::shared_ptr<Database> database,
                                                         std::shared_ptr<const DateProviding> clock)
    : database_(std::move(database)), clock_(std::move(clock)) {}

WordCountSnapshotRepository::WordCountSnapshotRepository(std::shared_ptr<Database> database)
    : WordCountSnapshotRepository(std::move(database), repository::systemClock()) {}

void WordCountSnapshotRepository::insert(const WordCountSnapshot& snapshot) const {
    database_->execute(kInsert, {
                                    SQLValue::text(snapshot.id),
                                    SQLValue::date(snapshot.timestamp),
                                    repository::text(snapshot.documentID),
                                    repository::text(snapshot.projectID),
                                    SQLValue::integer(snapshot.wordCount),
                                    repository::integer(snapshot.characterCount),
                                    repository::integer(snapshot.pageCount),
                                    SQLValue::text(snapshot.source),
                                });
}

std::vector<WordCountSnapshot> WordCountSnapshotRepository::snapshotsForDocument(
    const std::string& documentID) const {
    return repository::mapRows(database_->query(kForDocument, {SQLValue::text(documentID)}), &map,
                               *clock_);
}

std::vector<WordCountSnapshot> WordCountSnapshotRepository::snapshotsForProject(
    const std::string& projectID) const {
    return repository::mapRows(database_->query(kForProject, {SQLValue::text(projectID)}), &map,
                               *clock_);
}

std::vector<WordCountSnapshot> WordCountSnapshotRepository::snapshots(
    const DateInterval& interval) const {
    return repository::mapRows(database_->query(kInInterval, {SQLValue::date(interval.start),
                                                              SQLValue::date(interval.end)}),
                               &map, *clock_);
}

std::optional<WordCountSnapshot> WordCountSnapshotRepository::latestForDocument(
    const std::string& documentID) const {
    return repository::mapRow(database_->queryOne(kLatestForDocument, {SQLValue::text(documentID)}),
                              &map, *clock_);
}

std::vector<WordCountSnapshot> WordCountSnapshotRepository::all() const {
    return repository::mapRows(database_->query(kAll), &map, *clock_);
}

void WordCountSnapshotRepository::deleteAll() const {
    database_->execute(kDeleteAll);
}

WordCountSnapshot WordCountSnapshotRepository::map(const Row& row, const DateProviding& clock) {
    return WordCountSnapshot{
        .id = rowmap::idOrNew(row),
        .timestamp = rowmap::dateOrNow(row, "timestamp", clock),
        .documentID = row.string("document_id"),
        .projectID = row.string("project_id"),
        .wordCount = row.int_("word_count").value_or(0),
        .characterCount = row.int_("character_count"),
        .pageCount = row.int_("page_count"),
        .source = rowmap::stringOr(row, "source", "unknown"),
    };
}

}  // namespace lexmoor
