#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/DateProviding.h"
#include "model/Milestone.h"
#include "store/Database.h"
#include "store/Row.h"

namespace lexmoor {

// The projects' milestones (table `milestones`). Keeps nothing but the shared database; every
// operation passes the database's errors on unchanged.
class MilestoneRepository {
  public:
    // An unreadable required date reads as the clock's time of reading.
    MilestoneRepository(std::shared_ptr<Database> database,
                        std::shared_ptr<const DateProviding> clock);
    // Over the system clock, for an owner that has none to hand in.
    explicit MilestoneRepository(std::shared_ptr<Database> database);

    void insert(const Milestone& milestone) const;
    // A milestone whose identifier is not stored changes nothing.
    void update(const Milestone& milestone) const;
    // A find, then an update or an insert, with no transaction of its own.
    void upsert(const Milestone& milestone) const;
    std::optional<Milestone> find(const std::string& id) const;
    void delete_(const std::string& id) const;

    // Oldest first.
    std::vector<Milestone> all() const;
    // Smallest target first; a milestone without a target sorts as 0.
    std::vector<Milestone> milestonesForProject(const std::string& projectID) const;
    // Milestones with a completion time, of every project.
    std::int64_t completedCount() const;

    // Never fails: an unreadable column takes its column's fallback.
    static Milestone map(const Row& row, const DateProviding& clock);

  private:
    const std::shared_ptr<Database> database_;          // set once at construction
    const std::shared_ptr<const DateProviding> clock_;  // set once at construction
};

}  // namespace lexmoor
