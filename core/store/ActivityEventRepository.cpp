#include "store/ActivityEventRepository.h"

#include <optional>
#include <string_view>
#include <utility>

#include "store/JSONCoding.h"
#include "store/RowMapping.h"

namespace lexmoor {
namespace {

constexpr std::string_view kInsert =
    "INSERT INTO activity_events (id, timestamp, application_id, event_type, session_id, "
    "metadata)\nVALUES (?,?,?,?,?,?);";
constexpr std::string_view kEventsInInterval =
    "SELECT * FROM activity_events WHERE timestamp >= ? AND timestamp < ? ORDER BY timestamp;";
constexpr std::string_view kEventsForSession =
    "SELECT * FROM activity_events WHERE session_id = ? ORDER BY timestamp;";
constexpr std::string_view kCount = "SELECT COUNT(*) FROM activity_events;";
constexpr std::string_view kDeleteAll = "DELETE FROM activity_events;";
constexpr std::string_view kPrune = "DELETE FROM activity_events WHERE timestamp < ?;";

SQLValue textOrNull(const std::optional<std::string>& value) {
    return value ? SQLValue::text(*value) : SQLValue::null();
}

Database::Parameters params(const ActivityEvent& event) {
    return {
        SQLValue::text(event.id),        SQLValue::date(event.timestamp),
        textOrNull(event.applicationID), SQLValue::text(std::string(rawValue(event.eventType))),
        textOrNull(event.sessionID),     SQLValue::text(JSONCoding::encodeString(event.metadata)),
    };
}

std::vector<ActivityEvent> mapAll(const std::vector<Row>& rows) {
    std::vector<ActivityEvent> events;
    events.reserve(rows.size());
    for (const Row& row : rows) {
        events.push_back(ActivityEventRepository::map(row));
    }
    return events;
}

}  // namespace

ActivityEventRepository::ActivityEventRepository(std::shared_ptr<Database> database)
    : database_(std::move(database)) {}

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
    return mapAll(database_->query(kEventsInInterval,
                                   {SQLValue::date(interval.start), SQLValue::date(interval.end)}));
}

std::vector<ActivityEvent> ActivityEventRepository::eventsForSession(
    const std::string& sessionID) const {
    return mapAll(database_->query(kEventsForSession, {SQLValue::text(sessionID)}));
}

std::int64_t ActivityEventRepository::count() const {
    const auto value = database_->scalar(kCount);
    return value ? value->intValue().value_or(0) : 0;
}

void ActivityEventRepository::deleteAll() const {
    database_->execute(kDeleteAll);
}

void ActivityEventRepository::prune(Date before) const {
    database_->execute(kPrune, {SQLValue::date(before)});
}

ActivityEvent ActivityEventRepository::map(const Row& row) {
    return ActivityEvent{
        .id = rowmap::idOrNew(row),
        .timestamp = rowmap::dateOrNow(row, "timestamp"),
        .applicationID = row.string("application_id"),
        .eventType = rowmap::enumOr(row, "event_type", ActivityEventType::keyboardActivity),
        .sessionID = row.string("session_id"),
        .metadata = rowmap::jsonOrEmpty<std::map<std::string, std::string>>(row, "metadata"),
    };
}

}  // namespace lexmoor
