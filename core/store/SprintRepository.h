#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/DateProviding.h"
#include "model/Sprint.h"
#include "store/Database.h"
#include "store/Row.h"

namespace lexmoor {

// The timed writing sprints (table `sprints`). Keeps nothing but the shared database; every
// operation passes the database's errors on unchanged.
class SprintRepository {
  public:
    // An unreadable required date reads as the clock's time of reading.
    SprintRepository(std::shared_ptr<Database> database,
                     std::shared_ptr<const DateProviding> clock);
    // Over the system clock, for an owner that has none to hand in.
    explicit SprintRepository(std::shared_ptr<Database> database);

    void insert(const Sprint& sprint) const;
    // A sprint whose identifier is not stored changes nothing.
    void update(const Sprint& sprint) const;
    // A find, then an update or an insert, with no transaction of its own.
    void upsert(const Sprint& sprint) const;
    std::optional<Sprint> find(const std::string& id) const;
    void delete_(const std::string& id) const;

    // At most `limit` sprints of any status, newest start first; a negative limit gives all.
    std::vector<Sprint> all(std::int64_t limit) const;
    // Stored as running, whatever their end holds; oldest start first.
    std::vector<Sprint> running() const;
    // Newest start first.
    std::vector<Sprint> completed() const;
    std::int64_t count() const;
    void deleteAll() const;

    // Never fails: an unreadable column takes its column's fallback.
    static Sprint map(const Row& row, const DateProviding& clock);

  private:
    // The 12 column values in the insert's order.
    static Database::Parameters params(const Sprint& sprint);

    const std::shared_ptr<Database> database_;          // set once at construction
    const std::shared_ptr<const DateProviding> clock_;  // set once at construction
};

}  // namespace lexmoor
