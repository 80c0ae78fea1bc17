#include "store/ActivityEventRepository.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/DateProviding.h"
#include "model/LexmoorError.h"
#include "model/Uuid.h"
#include "store/RepositoryTestSupport.h"
#include "store/SQLValuePrinter.h"

namespace lexmoor {
namespace {

ActivityEvent event(std::string id, double timestamp, std::optional<std::string> sessionID = {}) {
    return ActivityEvent{.id = std::move(id),
                         .timestamp = Date(timestamp),
                         .applicationID = "APP-1",
                         .eventType = ActivityEventType::documentChanged,
                         .sessionID = std::move(sessionID),
                         .metadata = {{"words", "12"}, {"note", "quote \" and 100%"}}};
}

using ActivityEventRepositoryTest = RepositoryFixture<ActivityEventRepository>;

TEST_F(ActivityEventRepositoryTest, StoresEventsAndReadsThemOldestFirst) {
    const ActivityEvent late = event("C", 36000.5, "S1");
    const ActivityEvent early = event("A", 36000.25, "S1");
    ActivityEvent bare = event("B", 39600.0);
    bare.applicationID.reset();
    bare.metadata.clear();
    for (const auto& e : {late, bare, early}) {
        repository.insert(e);
    }

    // Half-open window: 10:00 is in, 11:00 is out. Fractional seconds survive the round trip.
    EXPECT_EQ(repository.events({Date(36000.0), Date(39600.0)}),
              (std::vector<ActivityEvent>{early, late}));
    EXPECT_EQ(ids(repository.events({Date(36000.5), Date(39600.5)})),
              (std::vector<std::string>{"C", "B"}));
    EXPECT_EQ(repository.eventsForSession("S1"), (std::vector<ActivityEvent>{early, late}));
    EXPECT_EQ(repository.all(), (std::vector<ActivityEvent>{early, late, bare}));
    EXPECT_TRUE(repository.eventsForSession("S2").empty());
    EXPECT_EQ(repository.count(), 3);

    // Strictly older only: the event stamped exactly at the cut stays.
    repository.prune(Date(36000.5));
    EXPECT_EQ(ids(repository.events({Date(0), Date(1e9)})), (std::vector<std::string>{"C", "B"}));

    repository.deleteAll();
    EXPECT_EQ(repository.count(), 0);
}

TEST_F(ActivityEventRepositoryTest, BatchIsAllOrNothing) {
    repository.insertBatch({});
    EXPECT_EQ(repository.count(), 0);

    repository.insert(event("DUP", 1));
    EXPECT_THROW(repository.insertBatch({event("N1", 2), event("DUP", 3), event("N3", 4)}),
                 LexmoorError);
    EXPECT_EQ(ids(repository.events({Date(0), Date(10)})), (std::vector<std::string>{"DUP"}));

    repository.insertBatch({event("N1", 2), event("N2", 3)});
    EXPECT_EQ(repository.count(), 3);
}

TEST_F(ActivityEventRepositoryTest, UnreadableStoredColumnsTakeTheirFallbacks) {
    const ActivityEvent stored = event("E", 100, "S");
    const ColumnFallback<ActivityEvent> cases[] = {
        {"event_type", SQLValue::text(""),
         [](auto& e) { e.eventType = ActivityEventType::keyboardActivity; }},
        {"event_type", SQLValue::text("DocumentChanged"),
         [](auto& e) { e.eventType = ActivityEventType::keyboardActivity; }},
        {"event_type", SQLValue::text("systemWake"),
         [](auto& e) { e.eventType = ActivityEventType::systemWake; }},
        {"metadata", SQLValue::text("null"), [](auto& e) { e.metadata.clear(); }},
        {"metadata", SQLValue::text(""), [](auto& e) { e.metadata.clear(); }},
        {"metadata", SQLValue::text("{\"a\":"), [](auto& e) { e.metadata.clear(); }},
        {"metadata", SQLValue::text("{\"a\":1}"), [](auto& e) { e.metadata.clear(); }},
        {"metadata", SQLValue::blob({'{', '}'}), [](auto& e) { e.metadata.clear(); }},
        {"application_id", SQLValue::null(), [](auto& e) { e.applicationID.reset(); }},
        {"session_id", SQLValue::integer(7), [](auto& e) { e.sessionID = "7"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " holding an unreadable value");
        repository.deleteAll();
        repository.insert(stored);
        overwriteColumn(*database, "activity_events", c.column, c.value);
        EXPECT_EQ(repository.events({Date(0), Date(1000)}),
                  std::vector<ActivityEvent>{c.expected(stored)});
    }
}

TEST_F(ActivityEventRepositoryTest, RowWithoutIdentifierOrTimeGetsFreshOnes) {
    const Row row(Row::Storage{{"id", SQLValue::null()},
                               {"timestamp", SQLValue::text("yesterday")},
                               {"event_type", SQLValue::null()}});
    const Date before = clock->now();
    const ActivityEvent first = ActivityEventRepository::map(row, *clock);
    const ActivityEvent second = ActivityEventRepository::map(row, *clock);
    const Date after = clock->now();

    EXPECT_TRUE(isUUIDString(first.id));
    EXPECT_NE(first.id, second.id);
    EXPECT_GE(first.timestamp, before);
    EXPECT_LE(first.timestamp, after);
    EXPECT_EQ(first.eventType, ActivityEventType::keyboardActivity);
    EXPECT_EQ(first.applicationID, std::nullopt);
    EXPECT_EQ(first.sessionID, std::nullopt);
    EXPECT_TRUE(first.metadata.empty());
}

}  // namespace
}  // namespace lexmoor
