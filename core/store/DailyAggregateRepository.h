#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/DailyAggregate.h"
#include "model/Date.h"
#include "model/DateProviding.h"
#include "store/Database.h"
#include "store/Row.h"

namespace lexmoor {

// One derived summary row per calendar day (table `daily_aggregates`), keyed by the day key
// and rewritten freely. Database failures pass through unchanged.
class DailyAggregateRepository {
  public:
    // An unreadable required date reads as the clock's time of reading.
    DailyAggregateRepository(std::shared_ptr<Database> database,
                             std::shared_ptr<const DateProviding> clock);
    // Over the system clock, for an owner that has none to hand in.
    explicit DailyAggregateRepository(std::shared_ptr<Database> database);

    // One statement: a stored day has every other column replaced, absent times included.
    void upsert(const DailyAggregate& aggregate) const;
    // In one transaction (a savepoint inside the caller's): every day is stored, or, when a
    // write fails, none.
    void upsertAll(const std::vector<DailyAggregate>& aggregates) const;
    // In one transaction: afterwards the table holds exactly these days (a later duplicate
    // key wins), or, when a write fails, exactly what it held before.
    void replaceAll(const std::vector<DailyAggregate>& aggregates) const;
    std::optional<DailyAggregate> find(const std::string& dayKey) const;
    // Days whose stored start is at or after `from` and before `to`, oldest first.
    std::vector<DailyAggregate> aggregates(Date from, Date to) const;
    // Oldest day first.
    std::vector<DailyAggregate> all() const;
    void deleteAll() const;

    // Never fails: unreadable columns take their fallbacks.
    static DailyAggregate map(const Row& row, const DateProviding& clock);

  private:
    // Set at construction, never changed; the database serialises its own use.
    std::shared_ptr<Database> database_;
    const std::shared_ptr<const DateProviding> clock_;  // set once at construction
};

}  // namespace lexmoor
