#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/AssociationRule.h"
#include "store/Database.h"
#include "store/Row.h"

namespace lexmoor {

// The rules that assign documents to projects (table `association_rules`). Rules are only
// added and deleted, never changed. Keeps nothing but the shared database; every operation
// passes the database's errors on unchanged.
class AssociationRuleRepository {
  public:
    explicit AssociationRuleRepository(std::shared_ptr<Database> database);

    void insert(const AssociationRule& rule) const;
    void delete_(const std::string& id) const;
    // Oldest first.
    std::vector<AssociationRule> all() const;
    // In the order SQLite returns them.
    std::vector<AssociationRule> rulesForProject(const std::string& projectID) const;

    // Never fails: an unreadable column takes its column's fallback.
    static AssociationRule map(const Row& row);

  private:
    const std::shared_ptr<Database> database_;  // set once at construction
};

}  // namespace lexmoor
