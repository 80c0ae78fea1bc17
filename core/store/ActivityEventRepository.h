#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/ActivityEvent.h"
#include "model/Date.h"
#include "model/DateInterval.h"
#include "model/DateProviding.h"
#include "store/Database.h"
#include "store/Row.h"

namespace lexmoor {

// The tracking engine's event log (table `activity_events`). Events are only appended,
// read by time or session, pruned and emptied. Database failures pass through unchanged.
class ActivityEventRepository {
  public:
    // An unreadable required date reads as the clock's time of reading.
    ActivityEventRepository(std::shared_ptr<Database> database,
                            std::shared_ptr<const DateProviding> clock);
    // Over the system clock, for an owner that has none to hand in.
    explicit ActivityEventRepository(std::shared_ptr<Database> database);

    void insert(const ActivityEvent& event) const;
    // All events or none: the inserts run in one transaction. An empty list runs nothing.
    void insertBatch(const std::vector<ActivityEvent>& events) const;
    // Events stamped from `interval.start` up to, not including, `interval.end`, oldest first.
    std::vector<ActivityEvent> events(const DateInterval& interval) const;
    // Every event, oldest first, in one read of the whole table.
    std::vector<ActivityEvent> all() const;
    // The session's events, oldest first.
    std::vector<ActivityEvent> eventsForSession(const std::string& sessionID) const;
    std::int64_t count() const;
    void deleteAll() const;
    // Removes events strictly older than `before`.
    void prune(Date before) const;

    // Never fails: unreadable columns take their fallbacks.
    static ActivityEvent map(const Row& row, const DateProviding& clock);

  private:
    // Set at construction, never changed; the database serialises its own use.
    std::shared_ptr<Database> database_;
    const std::shared_ptr<const DateProviding> clock_;  // set once at construction
};

}  // namespace lexmoor
