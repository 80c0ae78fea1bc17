#include "tracking/linux/DBusNotificationProbe.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/FakeBusService.h"
#include "platform/PlatformHarness.h"

namespace lexmoor {
namespace {

using testing::FakeBusService;
using Result = DBusNotificationProbe::Result;

constexpr const char* kName = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";

int answerServerInformation(sd_bus_message* call) {
    return sd_bus_reply_method_return(call, "ssss", "test-notifier", "Quorvane tests", "1.0",
                                      "1.2");
}

TEST(ConcurrencyDBusNotificationProbe, AnswerMeansAllowedSilenceAndAbsenceDoNot) {
    LEXMOOR_REQUIRE_BUS(session, sessionBus);
    DBusNotificationProbe probe(session);

    EXPECT_EQ(probe.probe(), Result::noServer) << "nobody owns the name";
    {
        const FakeBusService mute(session, kName, kPath, nullptr, /*serve=*/false);
        ASSERT_TRUE(mute.ready());
        EXPECT_EQ(probe.probe(), Result::noAnswer) << "the owner never reads its calls";
    }
    {
        const FakeBusService server(session, kName, kPath, answerServerInformation);
        ASSERT_TRUE(server.ready());
        EXPECT_EQ(probe.probe(), Result::answered);
    }
}

}  // namespace
}  // namespace lexmoor
