#include "store/ProjectRepository.h"

#include <string_view>
#include <utility>

#include "store/RepositorySupport.h"
#include "store/RowMapping.h"

namespace lexmoor {
namespace {

constexpr std::string_view kAllUnarchived =
    "SELECT * FROM projects WHERE archived_at IS NULL ORDER BY title COLLATE NOCASE;";
constexpr std::string_view kAll = "SELECT * FROM projects ORDER BY title COLLATE NOCASE;";
constexpr std::string_view kInsert =
    "INSERT INTO projects (id, title, type, description, status, target_word_count,\n"
    "    starting_word_count, current_word_count, deadline, created_at, started_at,\n"
    "    completed_at, archived_at)\n"
    "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?);";
constexpr std::string_view kUpdate =
    "UPDATE projects SET title=?, type=?, description=?, status=?, target_word_count=?,\n"
    "    starting_word_count=?, current_word_count=?, deadline=?, created_at=?, started_at=?,\n"
    "    completed_at=?, archived_at=? WHERE id=?;";
// Every column but the current word count, which only the engine and the recomputations
// write: an editor holding an older copy of the project must not put its count back.
constexpr std::string_view kUpdateDetails =
    "UPDATE projects SET title=?, type=?, description=?, status=?, target_word_count=?,\n"
    "    starting_word_count=?, deadline=?, created_at=?, started_at=?, completed_at=?,\n"
    "    archived_at=? WHERE id=?;";
constexpr std::string_view kFind = "SELECT * FROM projects WHERE id = ?;";
constexpr std::string_view kFindByTitle = "SELECT * FROM projects WHERE title = ? LIMIT 1;";
constexpr std::string_view kDelete = "DELETE FROM projects WHERE id = ?;";
constexpr std::string_view kCount = "SELECT COUNT(*) FROM projects;";
constexpr std::string_view kUpdateCurrentWordCount =
    "UPDATE projects SET current_word_count = ? WHERE id = ?;";

Database::Parameters insertParameters(const Project& project) {
    return {
        SQLValue::text(project.id),
        SQLValue::text(project.title),
        repository::enumText(project.type),
        repository::text(project.description),
        repository::enumText(project.status),
        repository::integer(project.targetWordCount),
        SQLValue::integer(project.startingWordCount),
        SQLValue::integer(project.currentWordCount),
        SQLValue::date(project.deadline),
        SQLValue::date(project.createdAt),
        SQLValue::date(project.startedAt),
        SQLValue::date(project.completedAt),
        SQLValue::date(project.archivedAt),
    };
}

template <class Keep>
std::vector<Project> filtered(std::vector<Project> projects, Keep keep) {
    std::erase_if(projects, [&keep](const Project& project) { return !keep(project); });
    return projects;
}

}  // namespace

ProjectRepository::ProjectRepository(std::shared_ptr<Database> database,
                                     std::shared_ptr<const DateProviding> clock)
    : database_(std::move(database)), clock_(std::move(clock)) {}

ProjectRepository::ProjectRepository(std::shared_ptr<Database> database)
    : ProjectRepository(std::move(database), repository::systemClock()) {}

std::vector<Project> ProjectRepository::all(bool includeArchived) const {
    return repository::mapRows(database_->query(includeArchived ? kAll : kAllUnarchived), &map,
                               *clock_);
}

std::vector<Project> ProjectRepository::active() const {
    return filtered(all(false), [](const Project& project) { return isActive(project.status); });
}

std::vector<Project> ProjectRepository::completed() const {
    return filtered(all(true), [](const Project& project) { return isCompleted(project.status); });
}

std::optional<Project> ProjectRepository::find(const std::string& id) const {
    return repository::mapRow(database_->queryOne(kFind, {SQLValue::text(id)}), &map, *clock_);
}

std::optional<Project> ProjectRepository::findByTitle(const std::string& title) const {
    return repository::mapRow(database_->queryOne(kFindByTitle, {SQLValue::text(title)}), &map,
                              *clock_);
}

void ProjectRepository::insert(const Project& project) const {
    database_->execute(kInsert, insertParameters(project));
}

void ProjectRepository::update(const Project& project) const {
    database_->execute(kUpdate, repository::updateParameters(insertParameters(project)));
}

void ProjectRepository::updateDetails(const Project& project) const {
    database_->execute(kUpdateDetails, {
                                           SQLValue::text(project.title),
                                           repository::enumText(project.type),
                                           repository::text(project.description),
                                           repository::enumText(project.status),
                                           repository::integer(project.targetWordCount),
                                           SQLValue::integer(project.startingWordCount),
                                           SQLValue::date(project.deadline),
                                           SQLValue::date(project.createdAt),
                                           SQLValue::date(project.startedAt),
                                           SQLValue::date(project.completedAt),
                                           SQLValue::date(project.archivedAt),
                                           SQLValue::text(project.id),
                                       });
}

void ProjectRepository::upsert(const Project& project) const {
    if (find(project.id)) {
        update(project);
    } else {
        insert(project);
    }
}

void ProjectRepository::delete_(const std::string& id) const {
    database_->execute(kDelete, {SQLValue::text(id)});
}

std::int64_t ProjectRepository::count() const {
    return repository::countOrZero(database_->scalar(kCount));
}

void ProjectRepository::updateCurrentWordCount(const std::string& id,
                                               std::int64_t wordCount) const {
    database_->execute(kUpdateCurrentWordCount, {SQLValue::integer(wordCount), SQLValue::text(id)});
}

Project ProjectRepository::map(const Row& row, const DateProviding& clock) {
    return Project{
        .id = rowmap::idOrNew(row),
        .title = rowmap::stringOr(row, "title", "Untitled"),
        .type = rowmap::enumOr(row, "type", ProjectType::other),
        .description = row.string("description"),
        .status = rowmap::enumOr(row, "status", ProjectStatus::idea),
        .targetWordCount = row.int_("target_word_count"),
        .startingWordCount = row.int_("starting_word_count").value_or(0),
        .currentWordCount = row.int_("current_word_count").value_or(0),
        .deadline = row.date("deadline"),
        .createdAt = rowmap::dateOrNow(row, "created_at", clock),
        .startedAt = row.date("started_at"),
        .completedAt = row.date("completed_at"),
        .archivedAt = row.date("archived_at"),
    };
}

}  // namespace lexmoor
