#include "services/linux/DBusNotificationSender.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Log.h"
#include "platform/FakeBusService.h"
#include "platform/FakeNotificationServer.h"
#include "platform/PlatformHarness.h"
#include "platform/Waiting.h"

namespace lexmoor {
namespace {

using testing::FakeNotificationServer;
using Notification = NotificationSending::Notification;

// The app category's lines, as they arrive from the sender's thread.
class ReportingLogSink final : public LogSink {
  public:
    void write(const LogRecord& record) override {
        if (record.category == "app") {
            lines.add({record.level, std::string(record.message)});
        }
    }
    testing::Reports<std::pair<LogLevel, std::string>> lines;
};

struct LogScope {
    std::shared_ptr<ReportingLogSink> sink = std::make_shared<ReportingLogSink>();
    std::shared_ptr<LogSink> previous = Log::setSink(sink);
    ~LogScope() { Log::setSink(previous); }
};

const Notification kGoal{.title = "Goal reached",
                         .body = "You reached your words goal for today.",
                         .identifier = "goal-g1-2024-06-07"};

TEST(ConcurrencyDBusNotificationSender, ARepeatReplacesUntilTheServerClosesIt) {
    LEXMOOR_REQUIRE_BUS(session, sessionBus);
    FakeNotificationServer server(session, {"body", "persistence"});
    ASSERT_TRUE(server.ready());
    auto& received = server.received();
    DBusNotificationSender sender(session);

    // Sent at once: the repeat waits for the first one's number.
    sender.send(kGoal);
    sender.send(kGoal);
    ASSERT_TRUE(received.waitFor(2));
    sender.send({.title = "Streak at risk", .body = "b", .identifier = "streak-risk-2024-06-07"});
    ASSERT_TRUE(received.waitFor(3));
    server.close(1);
    sender.send(kGoal);
    ASSERT_TRUE(received.waitFor(4));

    const auto calls = received.values();
    const auto& first = calls[0];
    EXPECT_EQ(first.appName, "Quorvane");
    EXPECT_EQ(first.replacesID, 0u);
    EXPECT_EQ(first.icon, "");
    EXPECT_EQ(first.summary, "Goal reached");
    EXPECT_EQ(first.body, "You reached your words goal for today.");
    EXPECT_TRUE(first.actions.empty());
    EXPECT_EQ(first.hints, (std::map<std::string, std::string>{{"desktop-entry", "quorvane"}}));
    EXPECT_EQ(first.expireTimeout, -1);
    EXPECT_EQ(calls[1].replacesID, 1u) << "the same identifier replaces";
    EXPECT_EQ(calls[2].replacesID, 0u) << "another identifier does not";
    EXPECT_EQ(calls[3].replacesID, 0u) << "a closed notification is forgotten";
}

TEST(ConcurrencyDBusNotificationSender, BodiesAreEscapedOnlyForAMarkupServer) {
    LEXMOOR_REQUIRE_BUS(session, sessionBus);
    const struct {
        std::vector<std::string> capabilities;
        const char* body;
    } cases[] = {
        {{"body", "body-markup"}, "A &amp; &lt;B&gt;"},
        {{"body"}, "A & <B>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        FakeNotificationServer server(session, c.capabilities);
        ASSERT_TRUE(server.ready());
        DBusNotificationSender sender(session);
        sender.send(
            {.title = "Milestone complete", .body = "A & <B>", .identifier = "milestone-m"});
        ASSERT_TRUE(server.received().waitFor(1));
        EXPECT_EQ(server.received().values()[0].summary, "Milestone complete");
        EXPECT_EQ(server.received().values()[0].body, c.body);
    }
}

TEST(ConcurrencyDBusNotificationSender, WithoutAnAnsweringServerSendReturnsAndOneLineIsLogged) {
    LEXMOOR_REQUIRE_BUS(session, sessionBus);
    const struct {
        const char* name;
        bool serverOwnsTheName;
    } cases[] = {{"no server", false}, {"a mute server", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogScope logs;
        std::optional<testing::FakeBusService> mute;
        if (c.serverOwnsTheName) {
            mute.emplace(session, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                         nullptr, /*serve=*/false);
            ASSERT_TRUE(mute->ready());
        }
        {
            DBusNotificationSender sender(session, std::chrono::milliseconds(300));
            sender.send(kGoal);
            ASSERT_TRUE(logs.sink->lines.waitFor(1));
        }  // joins the sender's thread: nothing more can arrive
        const auto lines = logs.sink->lines.values();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].first, LogLevel::debug);
        EXPECT_TRUE(lines[0].second.starts_with("Notification delivery failed: "))
            << lines[0].second;
    }
}

}  // namespace
}  // namespace lexmoor
