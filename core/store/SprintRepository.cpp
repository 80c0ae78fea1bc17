#include "store/SprintRepository.h"

#include <string_view>
#include <utility>

#include "store/RepositorySupport.h"
#include "store/RowMapping.h"

namespace lexmoor {
namespace {

constexpr std::string_view kInsert =
    "INSERT INTO sprints (id, project_id, session_id, session_type, planned_seconds, "
    "target_words,\n"
    "    started_at, ended_at, net_words, active_seconds, status, created_at)\n"
    "VALUES (?,?,?,?,?,?,?,?,?,?,?,?);";
constexpr std::string_view kUpdate =
    "UPDATE sprints SET project_id=?, session_id=?, session_type=?, planned_seconds=?, "
    "target_words=?,\n"
    "    started_at=?, ended_at=?, net_words=?, active_seconds=?, status=?, created_at=?\n"
    "WHERE id=?;";
constexpr std::string_view kFind = "SELECT * FROM sprints WHERE id = ?;";
constexpr std::string_view kDelete = "DELETE FROM sprints WHERE id = ?;";
constexpr std::string_view kAll = "SELECT * FROM sprints ORDER BY started_at DESC LIMIT ?;";
constexpr std::string_view kRunning =
    "SELECT * FROM sprints WHERE status = 'running' ORDER BY started_at;";
constexpr std::string_view kCompleted =
    "SELECT * FROM sprints WHERE status = 'completed' ORDER BY started_at DESC;";
constexpr std::string_view kCount = "SELECT COUNT(*) FROM sprints;";
constexpr std::string_view kDeleteAll = "DELETE FROM sprints;";

}  // namespace

SprintRepository::SprintRepository(std::shared_ptr<Database> database,
                                   std::shared_ptr<const DateProviding> clock)
    : database_(std::move(database)), clock_(std::move(clock)) {}

SprintRepository::SprintRepository(std::shared_ptr<Database> database)
    : SprintRepository(std::move(database), repository::systemClock()) {}

void SprintRepository::insert(const Sprint& sprint) const {
    database_->execute(kInsert, params(sprint));
}

void SprintRepository::update(const Sprint& sprint) const {
    database_->execute(kUpdate, repository::updateParameters(params(sprint)));
}

void SprintRepository::upsert(const Sprint& sprint) const {
    if (find(sprint.id)) {
        update(sprint);
    } else {
        insert(sprint);
    }
}

std::optional<Sprint> SprintRepository::find(const std::string& id) const {
    return repository::mapRow(database_->queryOne(kFind, {SQLValue::text(id)}), &map, *clock_);
}

void SprintRepository::delete_(const std::string& id) const {
    database_->execute(kDelete, {SQLValue::text(id)});
}

std::vector<Sprint> SprintRepository::all(std::int64_t limit) const {
    return repository::mapRows(database_->query(kAll, {SQLValue::integer(limit)}), &map, *clock_);
}

std::vector<Sprint> SprintRepository::running() const {
    return repository::mapRows(database_->query(kRunning), &map, *clock_);
}

std::vector<Sprint> SprintRepository::completed() const {
    return repository::mapRows(database_->query(kCompleted), &map, *clock_);
}

std::int64_t SprintRepository::count() const {
    return repository::countOrZero(database_->scalar(kCount));
}

void SprintRepository::deleteAll() const {
    database_->execute(kDeleteAll);
}

Sprint SprintRepository::map(const Row& row, const DateProviding& clock) {
    return Sprint{
        .id = rowmap::idOrNew(row),
        .projectID = row.string("project_id"),
        .sessionID = row.string("session_id"),
        .sessionType = rowmap::enumOr(row, "session_type", SessionType::unknown),
        .plannedSeconds = row.double_("planned_seconds").value_or(0),
        .targetWords = row.int_("target_words"),
        .startedAt = rowmap::dateOrNow(row, "started_at", clock),
        .endedAt = row.date("ended_at"),
        .netWords = row.int_("net_words"),
        .activeSeconds = row.double_("active_seconds").value_or(0),
        .status = rowmap::enumOr(row, "status", Sprint::Status::running),
        .createdAt = rowmap::dateOrNow(row, "created_at", clock),
    };
}

Database::Parameters SprintRepository::params(const Sprint& sprint) {
    return {
        SQLValue::text(sprint.id),
        repository::text(sprint.projectID),
        repository::text(sprint.sessionID),
        repository::enumText(sprint.sessionType),
        SQLValue::real(sprint.plannedSeconds),
        repository::integer(sprint.targetWords),
        SQLValue::date(sprint.startedAt),
        SQLValue::date(sprint.endedAt),
        repository::integer(sprint.netWords),
        SQLValue::real(sprint.activeSeconds),
        repository::enumText(sprint.status),
        SQLValue::date(sprint.createdAt),
    };
}

}  // namespace lexmoor
