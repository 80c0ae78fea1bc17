#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "WireTestSupport.h"
#include "community/AppNotification.h"
#include "model/RecordChecks.h"

namespace lexmoor {
namespace {

std::string listReply(const std::string& element, const char* unread = "0") {
    return R"({"notifications": [)" + element + R"(], "unread": )" + unread + "}";
}

TEST(AppNotification, ElementsConvertInReplyOrder) {
    struct Row {
        std::string element;
        std::optional<AppNotification> expected;
    };
    const Row rows[] = {
        {R"({"id": "n1", "kind": "follow", "message": "M", "read": false,
             "created_at": "any text", "url": "https://a.example",
             "actor": {"username": "ann", "display_name": "Ann"}})",
         AppNotification{"n1", "follow", "M", "https://a.example", false, "any text", "ann",
                         "Ann"}},
        {R"({"id": "n2", "kind": "", "message": "", "read": true, "created_at": ""})",
         AppNotification{"n2", "", "", std::nullopt, true, ""}},
        {R"({"id": "n3", "kind": "k", "message": "m", "read": true, "created_at": "c",
             "actor": null, "url": null})",
         AppNotification{"n3", "k", "m", std::nullopt, true, "c"}},
        {R"({"id": "n4", "kind": "k", "message": "m", "read": true, "created_at": "c",
             "actor": {}})",
         AppNotification{"n4", "k", "m", std::nullopt, true, "c"}},
        {R"({"id": "n5", "kind": "k", "message": "m", "read": true, "created_at": "c",
             "actor": {"username": "ann"}})",
         AppNotification{"n5", "k", "m", std::nullopt, true, "c", "ann", std::nullopt}},
        {R"({"id": "n", "kind": "k", "message": "m", "created_at": "c"})", std::nullopt},
        {R"({"id": "n", "kind": "k", "message": "m", "read": "true", "created_at": "c"})",
         std::nullopt},
        {R"({"id": "n", "kind": "k", "message": "m", "read": true})", std::nullopt},
        {R"({"id": "n", "kind": "k", "message": "m", "read": true, "created_at": "c",
             "actor": "ann"})",
         std::nullopt},
        {R"({"id": "n", "kind": "k", "message": "m", "read": true, "created_at": "c",
             "actor": {"username": 5}})",
         std::nullopt},
        {"null", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.element);
        const std::string reply = listReply(row.element);
        if (row.expected) {
            const auto decoded = wire::decodeReply<NotificationsResponseDTO>(reply);
            ASSERT_EQ(decoded.notifications.size(), 1u);
            EXPECT_EQ(decoded.notifications[0].model(), *row.expected);
        } else {
            EXPECT_TRUE(wiretest::failsToDecode<NotificationsResponseDTO>(reply));
        }
    }
}

TEST(AppNotification, TheUnreadCountIsTheService) {
    const auto empty = wire::decodeReply<NotificationsResponseDTO>(listReply("", "3"));
    EXPECT_TRUE(empty.notifications.empty());
    EXPECT_EQ(empty.unread, 3);
    EXPECT_TRUE(wiretest::failsToDecode<NotificationsResponseDTO>(R"({"notifications": []})"));
    EXPECT_TRUE(wiretest::failsToDecode<NotificationsResponseDTO>(R"({"unread": 0})"));
    EXPECT_EQ(wire::decodeReply<ReadResponseDTO>(R"({"unread": 0})").unread, 0);
    EXPECT_TRUE(wiretest::failsToDecode<ReadResponseDTO>("{}"));
    EXPECT_TRUE(wiretest::failsToDecode<ReadResponseDTO>(R"({"unread": "0"})"));
}

TEST(AppNotification, SymbolFollowsTheExactKind) {
    const std::pair<const char*, const char*> rows[] = {
        {"follow", "person.badge.plus"},
        {"cheer", "hands.clap"},
        {"comment", "text.bubble"},
        {"duo", "person.2"},
        {"sprint", "timer"},
        {"milestone", "flag.checkered"},
        {"Follow", "bell"},
        {" cheer", "bell"},
        {"duo ", "bell"},
        {"", "bell"},
        {"system", "bell"},
    };
    for (const auto& [kind, symbol] : rows) {
        SCOPED_TRACE(kind);
        EXPECT_EQ((AppNotification{"n", kind, "m", std::nullopt, false, "c"}).systemImage(),
                  symbol);
    }
}

TEST(AppNotification, EqualityAndHashCoverEveryField) {
    const AppNotification base{"n", "cheer", "m", "u", false, "c", "ann", "Ann"};
    records::expectEachFieldChangeBreaksEquality<AppNotification>(
        base,
        {"id", "kind", "message", "url", "read", "createdAt", "actorUsername", "actorDisplayName"},
        {{"id", [](AppNotification& n) { n.id = "o"; }},
         {"kind", [](AppNotification& n) { n.kind = "duo"; }},
         {"message", [](AppNotification& n) { n.message = "x"; }},
         {"url", [](AppNotification& n) { n.url.reset(); }},
         {"read", [](AppNotification& n) { n.read = true; }},
         {"createdAt", [](AppNotification& n) { n.createdAt = "d"; }},
         {"actorUsername", [](AppNotification& n) { n.actorUsername.reset(); }},
         {"actorDisplayName", [](AppNotification& n) { n.actorDisplayName = ""; }}});
}

}  // namespace
}  // namespace lexmoor
