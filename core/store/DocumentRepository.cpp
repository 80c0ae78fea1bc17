#include "store/DocumentRepository.h"

#include <string_view>
#include <utility>

#include "store/RepositorySupport.h"
#include "store/RowMapping.h"

namespace lexmoor {
namespace {

constexpr std::string_view kInsert =
    "INSERT INTO documents (id, project_id, application_id, display_name, stable_identifier,\n"
    "    file_path, created_at, last_seen_at)\n"
    "VALUES (?,?,?,?,?,?,?,?);";
constexpr std::string_view kUpdate =
    "UPDATE documents SET project_id=?, application_id=?, display_name=?, stable_identifier=?,\n"
    "    file_path=?, created_at=?, last_seen_at=? WHERE id=?;";
constexpr std::string_view kFind = "SELECT * FROM documents WHERE id = ?;";
constexpr std::string_view kDelete = "DELETE FROM documents WHERE id = ?;";
constexpr std::string_view kFindByStableIdentifier =
    "SELECT * FROM documents WHERE stable_identifier = ? LIMIT 1;";
constexpr std::string_view kFindByFilePath = "SELECT * FROM documents WHERE file_path = ? LIMIT 1;";
constexpr std::string_view kFindByNameInApplication =
    "SELECT * FROM documents WHERE display_name = ? AND application_id = ? ORDER BY last_seen_at "
    "DESC LIMIT 1;";
constexpr std::string_view kFindByName =
    "SELECT * FROM documents WHERE display_name = ? ORDER BY last_seen_at DESC LIMIT 1;";
constexpr std::string_view kAll = "SELECT * FROM documents ORDER BY last_seen_at DESC;";
constexpr std::string_view kForProject =
    "SELECT * FROM documents WHERE project_id = ? ORDER BY last_seen_at DESC;";
constexpr std::string_view kTouch = "UPDATE documents SET last_seen_at = ? WHERE id = ?;";
constexpr std::string_view kAssignProject = "UPDATE documents SET project_id = ? WHERE id = ?;";
constexpr std::string_view kDeleteOrphans =
    "DELETE FROM documents WHERE id NOT IN (SELECT DISTINCT document_id FROM sessions WHERE "
    "document_id IS NOT NULL);";

Database::Parameters insertParameters(const Document& document) {
    return {
        SQLValue::text(document.id),
        repository::text(document.projectID),
        repository::text(document.applicationID),
        SQLValue::text(document.displayName),
        repository::text(document.stableIdentifier),
        repository::text(document.filePath),
        SQLValue::date(document.createdAt),
        SQLValue::date(document.lastSeenAt),
    };
}

}  // namespace

DocumentRepository::DocumentRepository(std::shared_ptr<Database> database,
                                       std::shared_ptr<const DateProviding> clock)
    : database_(std::move(database)), clock_(std::move(clock)) {}

DocumentRepository::DocumentRepository(std::shared_ptr<Database> database)
    : DocumentRepository(std::move(database), repository::systemClock()) {}

void DocumentRepository::insert(const Document& document) const {
    database_->execute(kInsert, insertParameters(document));
}

void DocumentRepository::update(const Document& document) const {
    database_->execute(kUpdate, repository::updateParameters(insertParameters(document)));
}

void DocumentRepository::upsert(const Document& document) const {
    if (find(document.id)) {
        update(document);
    } else {
        insert(document);
    }
}

std::optional<Document> DocumentRepository::find(const std::string& id) const {
    return repository::mapRow(database_->queryOne(kFind, {SQLValue::text(id)}), &map, *clock_);
}

void DocumentRepository::delete_(const std::string& id) const {
    database_->execute(kDelete, {SQLValue::text(id)});
}

std::optional<Document> DocumentRepository::findByStableIdentifier(
    const std::string& stableIdentifier) const {
    return repository::mapRow(
        database_->queryOne(kFindByStableIdentifier, {SQLValue::text(stableIdentifier)}), &map,
        *clock_);
}

std::optional<Document> DocumentRepository::findByFilePath(const std::string& filePath) const {
    return repository::mapRow(database_->queryOne(kFindByFilePath, {SQLValue::text(filePath)}),
                              &map, *clock_);
}

std::optional<Document> DocumentRepository::findByDisplayName(
    const std::string& displayName, const std::optional<std::string>& applicationID) const {
    if (applicationID) {
        return repository::mapRow(
            database_->queryOne(kFindByNameInApplication,
                                {SQLValue::text(displayName), SQLValue::text(*applicationID)}),
            &map, *clock_);
    }
    return repository::mapRow(database_->queryOne(kFindByName, {SQLValue::text(displayName)}), &map,
                              *clock_);
}

std::vector<Document> DocumentRepository::all() const {
    return repository::mapRows(database_->query(kAll), &map, *clock_);
}

std::vector<Document> DocumentRepository::documentsForProject(const std::string& projectID) const {
    return repository::mapRows(database_->query(kForProject, {SQLValue::text(projectID)}), &map,
                               *clock_);
}

void DocumentRepository::touch(const std::string& id, Date at) const {
    database_->execute(kTouch, {SQLValue::date(at), SQLValue::text(id)});
}

void DocumentRepository::assignProject(const std::string& documentID,
                                       const std::optional<std::string>& projectID) const {
    database_->execute(kAssignProject, {repository::text(projectID), SQLValue::text(documentID)});
}

void DocumentRepository::deleteOrphans() const {
    database_->execute(kDeleteOrphans);
}

Document DocumentRepository::map(const Row& row, const DateProviding& clock) {
    return Document{
        .id = rowmap::idOrNew(row),
        .projectID = row.string("project_id"),
        .applicationID = row.string("application_id"),
        .displayName = rowmap::stringOr(row, "display_name", "Untitled"),
        .stableIdentifier = row.string("stable_identifier"),
        .filePath = row.string("file_path"),
        .createdAt = rowmap::dateOrNow(row, "created_at", clock),
        .lastSeenAt = rowmap::dateOrNow(row, "last_seen_at", clock),
    };
}

}  // namespace lexmoor
