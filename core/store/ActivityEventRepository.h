#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/ActivityEvent.h"
#include "model/Date.h"
#include "model/DateInterval.h"
#include "store/Database.h"
#include "store/Row.h"

namespace lexmoor {

// The tracking engine's event log (table `activity_events`). Events are only appended,
// read by time or session, pruned and emptied. Database failures pass through unchanged.
class ActivityEventRepository {
  public:
    explicit ActivityEventRepository(std::shared_ptr<Database> database);

    void insert(const ActivityEvent& event) const;
    // All events or none: the inserts run in one transaction. An empty list runs nothing.
    void insertBatch(const std::vector<ActivityEvent>& events) const;
    // Events stamped from `interval.start` up to, not including, `interval.end`, oldest first.
    std::vector<ActivityEvent> events(const DateInterval& interval) const;
    // The session's events, oldest first.
    std::vector<ActivityEvent> eventsForSession(const std::string& sessionID) const;
    std::int64_t count() const;
    void deleteAll() const;
    // Removes events strictly older than `before`.
    void prune(Date before) const;

    // Never fails: unreadable columns take their fallbacks.
    static ActivityEvent map(const Row& row);

  private:
    // Set at construction, never changed; the database serialises its own use.
    std::shared_ptr<Database> database_;
};

}  // namespace lexmoor
