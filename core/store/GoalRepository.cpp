#include "store/GoalRepository.h"

#include <string_view>
#include <utility>

#include "store/RepositorySupport.h"
#include "store/RowMapping.h"

namespace lexmoor {
namespace {

constexpr std::string_view kInsert =
    "INSERT INTO goals (id, project_id, period, metric, target, start_date, end_date, enabled, "
    "created_at)\n"
    "VALUES (?,?,?,?,?,?,?,?,?);";
constexpr std::string_view kUpdate =
    "UPDATE goals SET project_id=?, period=?, metric=?, target=?, start_date=?, end_date=?,\n"
    "    enabled=?, created_at=? WHERE id=?;";
constexpr std::string_view kFind = "SELECT * FROM goals WHERE id = ?;";
constexpr std::string_view kDelete = "DELETE FROM goals WHERE id = ?;";
constexpr std::string_view kAll = "SELECT * FROM goals ORDER BY created_at;";
constexpr std::string_view kEnabled = "SELECT * FROM goals WHERE enabled = 1 ORDER BY created_at;";
constexpr std::string_view kForProject = "SELECT * FROM goals WHERE project_id = ?;";

Database::Parameters insertParameters(const Goal& goal) {
    return {
        SQLValue::text(goal.id),           repository::text(goal.projectID),
        repository::enumText(goal.period), repository::enumText(goal.metric),
        SQLValue::real(goal.target),       SQLValue::date(goal.startDate),
        SQLValue::date(goal.endDate),      SQLValue::bool_(goal.enabled),
        SQLValue::date(goal.createdAt),
    };
}

}  // namespace

GoalRepository::GoalRepository(std::shared_ptr<Database> database,
                               std::shared_ptr<const DateProviding> clock)
    : database_(std::move(database)), clock_(std::move(clock)) {}

GoalRepository::GoalRepository(std::shared_ptr<Database> database)
    : GoalRepository(std::move(database), repository::systemClock()) {}

void GoalRepository::insert(const Goal& goal) const {
    database_->execute(kInsert, insertParameters(goal));
}

void GoalRepository::update(const Goal& goal) const {
    database_->execute(kUpdate, repository::updateParameters(insertParameters(goal)));
}

void GoalRepository::upsert(const Goal& goal) const {
    if (find(goal.id)) {
        update(goal);
    } else {
        insert(goal);
    }
}

std::optional<Goal> GoalRepository::find(const std::string& id) const {
    return repository::mapRow(database_->queryOne(kFind, {SQLValue::text(id)}), &map, *clock_);
}

void GoalRepository::delete_(const std::string& id) const {
    database_->execute(kDelete, {SQLValue::text(id)});
}

std::vector<Goal> GoalRepository::all() const {
    return repository::mapRows(database_->query(kAll), &map, *clock_);
}

std::vector<Goal> GoalRepository::enabled() const {
    return repository::mapRows(database_->query(kEnabled), &map, *clock_);
}

std::vector<Goal> GoalRepository::goalsForProject(const std::string& projectID) const {
    return repository::mapRows(database_->query(kForProject, {SQLValue::text(projectID)}), &map,
                               *clock_);
}

Goal GoalRepository::map(const Row& row, const DateProviding& clock) {
    return Goal{
        .id = rowmap::idOrNew(row),
        .projectID = row.string("project_id"),
        .period = rowmap::enumOr(row, "period", GoalPeriod::daily),
        .metric = rowmap::enumOr(row, "metric", GoalMetric::words),
        .target = row.double_("target").value_or(0),
        .startDate = rowmap::dateOrNow(row, "start_date", clock),
        .endDate = row.date("end_date"),
        .enabled = row.bool_("enabled").value_or(true),
        .createdAt = rowmap::dateOrNow(row, "created_at", clock),
    };
}

}  // namespace lexmoor
