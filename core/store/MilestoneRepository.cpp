#include "store/MilestoneRepository.h"

#include <string_view>
#include <utility>

#include "store/RepositorySupport.h"
#include "store/RowMapping.h"

namespace lexmoor {
namespace {

constexpr std::string_view kInsert =
    "INSERT INTO milestones (id, project_id, title, target_value, metric, completed_at, "
    "created_at)\n"
    "VALUES (?,?,?,?,?,?,?);";
constexpr std::string_view kUpdate =
    "UPDATE milestones SET project_id=?, title=?, target_value=?, metric=?, completed_at=?, "
    "created_at=?\n"
    "WHERE id=?;";
constexpr std::string_view kFind = "SELECT * FROM milestones WHERE id = ?;";
constexpr std::string_view kDelete = "DELETE FROM milestones WHERE id = ?;";
constexpr std::string_view kAll = "SELECT * FROM milestones ORDER BY created_at;";
constexpr std::string_view kForProject =
    "SELECT * FROM milestones WHERE project_id = ? ORDER BY COALESCE(target_value, 0);";
constexpr std::string_view kCompletedCount =
    "SELECT COUNT(*) FROM milestones WHERE completed_at IS NOT NULL;";

Database::Parameters insertParameters(const Milestone& milestone) {
    return {
        SQLValue::text(milestone.id),           SQLValue::text(milestone.projectID),
        SQLValue::text(milestone.title),        repository::real(milestone.targetValue),
        repository::enumText(milestone.metric), SQLValue::date(milestone.completedAt),
        SQLValue::date(milestone.createdAt),
    };
}

}  // namespace

MilestoneRepository::MilestoneRepository(std::shared_ptr<Database> database,
                                         std::shared_ptr<const DateProviding> clock)
    : database_(std::move(database)), clock_(std::move(clock)) {}

MilestoneRepository::MilestoneRepository(std::shared_ptr<Database> database)
    : MilestoneRepository(std::move(database), repository::systemClock()) {}

void MilestoneRepository::insert(const Milestone& milestone) const {
    database_->execute(kInsert, insertParameters(milestone));
}

void MilestoneRepository::update(const Milestone& milestone) const {
    database_->execute(kUpdate, repository::updateParameters(insertParameters(milestone)));
}

void MilestoneRepository::upsert(const Milestone& milestone) const {
    if (find(milestone.id)) {
        update(milestone);
    } else {
        insert(milestone);
    }
}

std::optional<Milestone> MilestoneRepository::find(const std::string& id) const {
    return repository::mapRow(database_->queryOne(kFind, {SQLValue::text(id)}), &map, *clock_);
}

void MilestoneRepository::delete_(const std::string& id) const {
    database_->execute(kDelete, {SQLValue::text(id)});
}

std::vector<Milestone> MilestoneRepository::all() const {
    return repository::mapRows(database_->query(kAll), &map, *clock_);
}

std::vector<Milestone> MilestoneRepository::milestonesForProject(
    const std::string& projectID) const {
    return repository::mapRows(database_->query(kForProject, {SQLValue::text(projectID)}), &map,
                               *clock_);
}

std::int64_t MilestoneRepository::completedCount() const {
    return repository::countOrZero(database_->scalar(kCompletedCount));
}

Milestone MilestoneRepository::map(const Row& row, const DateProviding& clock) {
    return Milestone{
        .id = rowmap::idOrNew(row),
        .projectID = rowmap::stringOr(row, "project_id", ""),
        .title = rowmap::stringOr(row, "title", ""),
        .targetValue = row.double_("target_value"),
        .metric = rowmap::optionalEnum<GoalMetric>(row, "metric"),
        .completedAt = row.date("completed_at"),
        .createdAt = rowmap::dateOrNow(row, "created_at", clock),
    };
}

}  // namespace lexmoor
