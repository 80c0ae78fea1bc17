#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "WireTestSupport.h"
#include "community/BuddySprint.h"
#include "model/RecordChecks.h"

namespace lexmoor {
namespace {

using Status = BuddySprint::Status;

// 2025-03-01T18:30:00Z
constexpr Date kEvening(1740853800.0);

std::string sprintObject(const std::string& extra,
                         const std::string& startsAt = "2025-03-01T18:30:00Z") {
    return R"({"id": "s1", "starts_at": ")" + startsAt +
           R"(", "duration_seconds": 1500, "status": "accepted")" + extra + "}";
}

TEST(BuddySprint, ObjectsConvert) {
    struct Row {
        std::string object;
        std::optional<BuddySprint> expected;
    };
    const BuddySprint base{"s1",     true, std::nullopt,    std::nullopt,
                           kEvening, 1500, Status::accepted};
    const auto with = [&](auto change) {
        BuddySprint sprint = base;
        change(sprint);
        return sprint;
    };
    const Row rows[] = {
        {sprintObject(""), base},
        {sprintObject(R"(, "role": "guest")"), with([](auto& s) { s.isHost = false; })},
        {sprintObject(R"(, "role": "Guest")"), base},
        {sprintObject(R"(, "role": "host")"), base},
        {sprintObject(R"(, "role": "")"), base},
        {sprintObject(R"(, "role": null, "your_completed": null, "their_completed": true)"),
         with([](auto& s) { s.theirCompleted = true; })},
        {sprintObject(R"(, "buddy_username": "bob", "buddy_display_name": "",
                         "your_completed": true)"),
         with([](auto& s) {
             s.buddyUsername = "bob";
             s.buddyDisplayName = "";
             s.yourCompleted = true;
         })},
        {sprintObject("", "2025-03-01T18:30:00.250Z"),
         with([](auto& s) { s.startsAt = kEvening + 0.25; })},
        {sprintObject(R"(, "role": "Guest")", "2025-03-01T18:30:00+05:30"),
         with([](auto& s) { s.startsAt = kEvening - 5.5 * 3600; })},
        {sprintObject("", "2025-03-01"), std::nullopt},
        {sprintObject("", "2025-03-01T18:30:00"), std::nullopt},
        {R"({"id": "s", "starts_at": "2025-03-01T18:30:00Z", "duration_seconds": -5,
             "status": "completed"})",
         BuddySprint{"s", true, std::nullopt, std::nullopt, kEvening, -5, Status::completed}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.object);
        EXPECT_EQ(wire::decodeReply<BuddySprintDTO>(row.object).model(), row.expected);
    }
}

TEST(BuddySprint, StatusComparesExactly) {
    const std::pair<const char*, Status> rows[] = {
        {"invited", Status::invited},
        {"accepted", Status::accepted},
        {"declined", Status::declined},
        {"cancelled", Status::cancelled},
        {"completed", Status::completed},
        {"ACCEPTED", Status::invited},
        {"", Status::invited},
        {"upcoming", Status::invited},
    };
    for (const auto& [text, status] : rows) {
        SCOPED_TRACE(text);
        const std::string object = R"({"id": "s", "starts_at": "2025-03-01T18:30:00Z",
            "duration_seconds": 60, "status": ")" +
                                   std::string(text) + R"("})";
        EXPECT_EQ(wire::decodeReply<BuddySprintDTO>(object).model()->status, status);
    }
    EXPECT_EQ(displayName(Status::accepted), "Upcoming");
    EXPECT_EQ(displayName(Status::invited), "Invited");
    EXPECT_EQ(enumFromRaw<Status>("Completed"), std::nullopt);
}

TEST(BuddySprint, CapitalisedRoleAndStatusFallBack) {
    const auto sprint = wire::decodeReply<BuddySprintDTO>(
                            R"({"id": "s", "role": "Guest", "status": "ACCEPTED",
                                "starts_at": "2025-03-01T18:30:00+05:30",
                                "duration_seconds": 600})")
                            .model();
    ASSERT_TRUE(sprint.has_value());
    EXPECT_EQ(sprint->startsAt, Date(1740834000.0));  // 2025-03-01T13:00:00Z
    EXPECT_TRUE(sprint->isHost);
    EXPECT_EQ(sprint->status, Status::invited);
}

TEST(BuddySprint, ListsDropUnreadableTimesAndKeepTheCount) {
    const auto reply = wire::decodeReply<BuddySprintsResponseDTO>(
        R"({"completed_count": 4, "sprints": [
            {"id": "a", "starts_at": "2025-03-01T18:30:00Z", "duration_seconds": 60,
             "status": "invited"},
            {"id": "b", "starts_at": "soon", "duration_seconds": 60, "status": "invited"},
            {"id": "c", "starts_at": "2025-03-02T18:30:00Z", "duration_seconds": 60,
             "status": "invited"}]})");
    EXPECT_EQ(reply.completedCount, 4);
    const auto sprints = reply.models();
    ASSERT_EQ(sprints.size(), 2u);
    EXPECT_EQ(sprints[0].id, "a");
    EXPECT_EQ(sprints[1].id, "c");

    const wiretest::ReplyCase rows[] = {
        {"no count", R"({"sprints": []})", false},
        {"no sprints", R"({"completed_count": 0})", false},
        {"no id", R"({"completed_count": 0, "sprints": [{"starts_at": "x",
             "duration_seconds": 1, "status": "invited"}]})",
         false},
        {"time not text", R"({"completed_count": 0, "sprints": [{"id": "a",
             "starts_at": 1740853800, "duration_seconds": 1, "status": "invited"}]})",
         false},
        {"fractional duration", R"({"completed_count": 0, "sprints": [{"id": "a",
             "starts_at": "x", "duration_seconds": 1.5, "status": "invited"}]})",
         false},
        {"status null", R"({"completed_count": 0, "sprints": [{"id": "a",
             "starts_at": "x", "duration_seconds": 1, "status": null}]})",
         false},
        {"empty", R"({"completed_count": 0, "sprints": []})", true},
    };
    for (const auto& row : rows) {
        wiretest::expectDecodes<BuddySprintsResponseDTO>(row);
    }
    EXPECT_TRUE(wiretest::failsToDecode<BuddySprintResponseDTO>("{}"));
    EXPECT_EQ(wire::decodeReply<BuddySprintResponseDTO>(R"({"sprint": )" + sprintObject("") + "}")
                  .sprint.model()
                  ->id,
              "s1");
}

TEST(BuddySprint, DerivedNamesAndInvites) {
    BuddySprint sprint{"s", true, std::nullopt, std::nullopt, kEvening, 60, Status::invited};
    EXPECT_EQ(sprint.buddyName(), "your buddy");
    sprint.buddyUsername = "bob";
    EXPECT_EQ(sprint.buddyName(), "bob");
    sprint.buddyDisplayName = "Bob";
    EXPECT_EQ(sprint.buddyName(), "Bob");
    sprint.buddyDisplayName = "";
    EXPECT_EQ(sprint.buddyName(), "");

    EXPECT_FALSE(sprint.isIncomingInvite());
    sprint.isHost = false;
    EXPECT_TRUE(sprint.isIncomingInvite());
    sprint.status = Status::accepted;
    EXPECT_FALSE(sprint.isIncomingInvite());
}

TEST(BuddySprint, EqualityAndHashCoverEveryField) {
    const BuddySprint base{"s", true, "bob", "Bob", kEvening, 60, Status::invited, false, false};
    records::expectEachFieldChangeBreaksEquality<BuddySprint>(
        base,
        {"id", "isHost", "buddyUsername", "buddyDisplayName", "startsAt", "durationSeconds",
         "status", "yourCompleted", "theirCompleted"},
        {{"id", [](BuddySprint& s) { s.id = "t"; }},
         {"isHost", [](BuddySprint& s) { s.isHost = false; }},
         {"buddyUsername", [](BuddySprint& s) { s.buddyUsername.reset(); }},
         {"buddyDisplayName", [](BuddySprint& s) { s.buddyDisplayName = ""; }},
         {"startsAt", [](BuddySprint& s) { s.startsAt = kEvening + 1; }},
         {"durationSeconds", [](BuddySprint& s) { s.durationSeconds = 61; }},
         {"status", [](BuddySprint& s) { s.status = Status::completed; }},
         {"yourCompleted", [](BuddySprint& s) { s.yourCompleted = true; }},
         {"theirCompleted", [](BuddySprint& s) { s.theirCompleted = true; }}});
}

}  // namespace
}  // namespace lexmoor
