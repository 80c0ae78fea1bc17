#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/AssociationRule.h"
#include "model/DateProviding.h"
#include "store/Database.h"
#include "store/Row.h"

namespace lexmoor {

// The rules that assign documents to projects (table `association_rules`). Rules are only
// added and deleted, never changed. Keeps nothing but the shared database; every operation
// passes the database's errors on unchanged.
class AssociationRuleRepository {
  public:
    // An unreadable required date reads as the clock's time of reading.
    AssociationRuleRepository(std::shared_ptr<Database> database,
                              std::shared_ptr<const DateProviding> clock);
    // Over the system clock, for an owner that has none to hand in.
    explicit AssociationRuleRepository(std::shared_ptr<Database> database);

    void insert(const AssociationRule& rule) const;
    void delete_(const std::string& id) const;
    // Oldest first.
    std::vector<AssociationRule> all() const;
    // In the order SQLite returns them.
    std::vector<AssociationRule> rulesForProject(const std::string& projectID) const;

    // Never fails: an unreadable column takes its column's fallback.
    static AssociationRule map(const Row& row, const DateProviding& clock);

  private:
    const std::shared_ptr<Database> database_;          // set once at construction
    const std::shared_ptr<const DateProviding> clock_;  // set once at construction
};

}  // namespace lexmoor
