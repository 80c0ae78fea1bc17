#include "store/ActivityEventRepository.h"

#include <string_view>
#include <utility>

#include "store/JSONCoding.h"
#include "store/RepositorySupport.h"
#include "store/RowMapping.h"

namespace lexmoor {
namespace {

constexpr std::string_view kInsert =
    "INSERT INTO activity_events (id, timestamp, application_id, event_type, session_id, "
    "metadata)\nVALUES (?,?,?,?,?,?);";
constexpr std::string_view kEventsInInterval =
    "SELECT * FROM activity_events WHERE timestamp >= ? AND timestamp < ? ORDER BY timestamp;";
constexpr std::string_view kAll = "SELECT * FROM activity_events ORDER BY timestamp;";
constexpr std::string_view kEventsForSession =
    "SELECT * FROM activity_events WHERE session_id = ? ORDER BY timestamp;";
constexpr std::string_view kCount = "SELECT COUNT(*) FROM activity_events;";
constexpr std::string_view kDeleteAll = "DELETE FROM activity_events;";
constexpr std::string_view kPrune = "DELETE FROM activity_events WHERE timestamp < ?;";

Database::Parameters params(const ActivityEvent& event) {
    return {
        SQLValue::text(event.id),
        SQLValue::date(event.timestamp),
        repository::text(event.applicationID),
        repository::enumText(event.eventType),
        repository::text(event.sessionID),
        SQLValue::text(JSONCoding::encodeString(event.metadata)),
    };
}

}  // namespace

ActivityEventRepository::ActivityEventRepository(std::shared_ptr<Database> database,
                                                 std::shared_ptr<const DateProviding> clock)
    : database_(std::move(database)), clock_(std::move(clock)) {}

ActivityEventRepository::ActivityEventRepository(std::shared_ptr<Database> database)
    : ActivityEventRepository(std::move(database), repository::systemClock()) {}

void ActivityEventRepository::insert(const ActivityEvent& event) const {
    database_->execute(kInsert, params(event));
}

void ActivityEventRepository::insertBatch(const std::vector<ActivityEvent>& events) const {
    if (events.empty()) {
        return;
    }
    database_->transaction([&] {
        for (const ActivityEvent& event : events) {
            insert(event);
        }
    });
}

std::vector<ActivityEvent> ActivityEventRepository::events(const DateInterval& interval) const {
    return repository::mapRows(database_->query(kEventsInInterval, {SQLValue::date(interval.start),
                                                                    SQLValue::date(interval.end)}),
                               &map, *clock_);
}

std::vector<ActivityEvent> ActivityEventRepository::all() const {
    return repository::mapRows(database_->query(kAll), &map, *clock_);
}

std::vector<ActivityEvent> ActivityEventRepository::eventsForSession(
    const std::string& sessionID) const {
    return repository::mapRows(database_->query(kEventsForSession, {SQLValue::text(sessionID)}),
                               &map, *clock_);
}

std::int64_t ActivityEventRepository::count() const {
    return repository::countOrZero(database_->scalar(kCount));
}

void ActivityEventRepository::deleteAll() const {
    database_->execute(kDeleteAll);
}

void ActivityEventRepository::prune(Date before) const {
    database_->execute(kPrune, {SQLValue::date(before)});
}

ActivityEvent ActivityEventRepository::map(const Row& row, const DateProviding& clock) {
    return ActivityEvent{
        .id = rowmap::idOrNew(row),
        .timestamp = rowmap::dateOrNow(row, "timestamp", clock),
        .applicationID = row.string("application_id"),
        .eventType = rowmap::enumOr(row, "event_type", ActivityEventType::keyboardActivity),
        .sessionID = row.string("session_id"),
        .metadata = rowmap::jsonOrEmpty<std::map<std::string, std::string>>(row, "metadata"),
    };
}

}  // namespace lexmoor
