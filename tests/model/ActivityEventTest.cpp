#include <gtest/gtest.h>

#include "RecordChecks.h"
#include "model/ActivityEvent.h"

namespace lexmoor {
namespace {

using records::RecordJson;

ActivityEvent focused() {
    return ActivityEvent{
        .id = "E0000000-0000-4000-8000-000000000001",
        .timestamp = Date(1700000000),
        .applicationID = "3F2504E0-4F89-41D3-9A0C-0305E82C3301",
        .eventType = ActivityEventType::applicationFocused,
        .sessionID = "50000000-0000-4000-8000-000000000001",
        .metadata = {{"reason", "switch"}, {"note", ""}},
    };
}

records::JsonShape<ActivityEvent> shape() {
    return {
        .full = focused(),
        // An empty map is still written, as {}.
        .minimal = ActivityEvent{.id = "E0000000-0000-4000-8000-000000000002",
                                 .timestamp = Date(1700000001),
                                 .eventType = ActivityEventType::keyboardActivity,
                                 .metadata = {}},
        .required = {"id", "timestamp", "eventType", "metadata"},
        .optional = {"applicationID", "sessionID"},
        .enums = {"eventType"},
        .rejected = {{"metadata", json::parse(R"({"reason": 1})")},
                     {"metadata", json::parse(R"({"reason": {}})")}},
    };
}

INSTANTIATE_TEST_SUITE_P(ActivityEvent, RecordJson,
                         ::testing::ValuesIn(records::jsonCases(shape())), records::jsonCaseName);

TEST(ActivityEvent, EqualityCoversEveryField) {
    ActivityEvent reordered = focused();
    reordered.metadata.clear();
    reordered.metadata.emplace("note", "");
    reordered.metadata.emplace("reason", "switch");
    EXPECT_EQ(reordered, focused());

    records::expectEachFieldChangeBreaksEquality<ActivityEvent>(
        focused(), records::fieldNames(shape()),
        {
            {"id", [](auto& e) { e.id = "E0000000-0000-4000-8000-000000000003"; }},
            {"timestamp", [](auto& e) { e.timestamp = e.timestamp + 0.001; }},
            {"applicationID", [](auto& e) { e.applicationID.reset(); }},
            {"eventType", [](auto& e) { e.eventType = ActivityEventType::applicationUnfocused; }},
            {"sessionID", [](auto& e) { e.sessionID = ""; }},
            {"metadata", [](auto& e) { e.metadata.clear(); }},
            {"metadata", [](auto& e) { e.metadata["note"] = " "; }},
        });
}

}  // namespace
}  // namespace lexmoor
