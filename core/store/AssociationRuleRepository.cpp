#include "store/AssociationRuleRepository.h"

#include <string_view>
#include <utility>

#include "store/RepositorySupport.h"
#include "store/RowMapping.h"

namespace lexmoor {
namespace {

constexpr std::string_view kInsert =
    "INSERT INTO association_rules (id, project_id, type, value, created_at) VALUES "
    "(?,?,?,?,?);";
constexpr std::string_view kDelete = "DELETE FROM association_rules WHERE id = ?;";
constexpr std::string_view kAll = "SELECT * FROM association_rules ORDER BY created_at;";
constexpr std::string_view kForProject = "SELECT * FROM association_rules WHERE project_id = ?;";

}  // namespace

AssociationRuleRepository::AssociationRuleRepository(std::shared_ptr<Database> database,
                                                     std::shared_ptr<const DateProviding> clock)
    : database_(std::move(database)), clock_(std::move(clock)) {}

AssociationRuleRepository::AssociationRuleRepository(std::shared_ptr<Database> database)
    : AssociationRuleRepository(std::move(database), repository::systemClock()) {}

void AssociationRuleRepository::insert(const AssociationRule& rule) const {
    database_->execute(kInsert, {
                                    SQLValue::text(rule.id),
                                    SQLValue::text(rule.projectID),
                                    repository::enumText(rule.type),
                                    SQLValue::text(rule.value),
                                    SQLValue::date(rule.createdAt),
                                });
}

void AssociationRuleRepository::delete_(const std::string& id) const {
    database_->execute(kDelete, {SQLValue::text(id)});
}

std::vector<AssociationRule> AssociationRuleRepository::all() const {
    return repository::mapRows(database_->query(kAll), &map, *clock_);
}

std::vector<AssociationRule> AssociationRuleRepository::rulesForProject(
    const std::string& projectID) const {
    return repository::mapRows(database_->query(kForProject, {SQLValue::text(projectID)}), &map,
                               *clock_);
}

AssociationRule AssociationRuleRepository::map(const Row& row, const DateProviding& clock) {
    return AssociationRule{
        .id = rowmap::idOrNew(row),
        .projectID = rowmap::stringOr(row, "project_id", ""),
        .type = rowmap::enumOr(row, "type", AssociationRule::RuleType::folderPath),
        .value = rowmap::stringOr(row, "value", ""),
        .createdAt = rowmap::dateOrNow(row, "created_at", clock),
    };
}

}  // namespace lexmoor
