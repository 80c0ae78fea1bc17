#include <gtest/gtest.h>

#include "app/QtTestApplication.h"
#include "shell/TrackingModel.h"
#include "shell/views/TrackingStatusLabel.h"

namespace lexmoor::testing {
namespace {

// The label follows each published snapshot through a session's life, paused included.
TEST(TrackingStatusLabel, FollowsTheSessionThroughItsStates) {
    qtTestApplication();
    app::TrackingModel tracking;
    app::views::TrackingStatusLabel label(tracking);
    EXPECT_EQ(label.text(), QStringLiteral("Idle"));

    const struct {
        SessionState state;
        const char* word;
    } steps[] = {
        {SessionState::focused, "Tracking"}, {SessionState::active, "Tracking"},
        {SessionState::paused, "Tracking"},  {SessionState::ended, "Idle"},
        {SessionState::idle, "Idle"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(rawValue(step.state)));
        TrackingSnapshot snapshot = TrackingSnapshot::idle();
        snapshot.state = step.state;
        tracking.setSnapshot(snapshot);
        EXPECT_EQ(label.text(), QString::fromLatin1(step.word));
    }
}

}  // namespace
}  // namespace lexmoor::testing
