#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/DateProviding.h"
#include "model/Goal.h"
#include "store/Database.h"
#include "store/Row.h"

namespace lexmoor {

// The writing goals (table `goals`). Keeps nothing but the shared database; every operation
// passes the database's errors on unchanged.
class GoalRepository {
  public:
    // An unreadable required date reads as the clock's time of reading.
    GoalRepository(std::shared_ptr<Database> database, std::shared_ptr<const DateProviding> clock);
    // Over the system clock, for an owner that has none to hand in.
    explicit GoalRepository(std::shared_ptr<Database> database);

    void insert(const Goal& goal) const;
    // A goal whose identifier is not stored changes nothing.
    void update(const Goal& goal) const;
    // A find, then an update or an insert, with no transaction of its own.
    void upsert(const Goal& goal) const;
    std::optional<Goal> find(const std::string& id) const;
    void delete_(const std::string& id) const;

    // Oldest first.
    std::vector<Goal> all() const;
    std::vector<Goal> enabled() const;
    // In the order SQLite returns them.
    std::vector<Goal> goalsForProject(const std::string& projectID) const;

    // Never fails: an unreadable column takes its column's fallback.
    static Goal map(const Row& row, const DateProviding& clock);

  private:
    const std::shared_ptr<Database> database_;          // set once at construction
    const std::shared_ptr<const DateProviding> clock_;  // set once at construction
};

}  // namespace lexmoor
