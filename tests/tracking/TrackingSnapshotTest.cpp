#include "tracking/TrackingSnapshot.h"

#include <gtest/gtest.h>

#include "tracking/ExternalWordCount.h"

namespace lexmoor {
namespace {

TEST(TrackingSnapshot, Idle) {
    const TrackingSnapshot& idle = TrackingSnapshot::idle();
    EXPECT_EQ(&idle, &TrackingSnapshot::idle());
    EXPECT_EQ(idle.state, SessionState::idle);
    EXPECT_FALSE(idle.isRunning);
    EXPECT_FALSE(idle.currentProjectID || idle.currentApplicationID ||
                 idle.currentApplicationName || idle.currentDocumentName || idle.currentSessionID ||
                 idle.currentSessionStartedAt || idle.currentSessionNetWords ||
                 idle.lastActivityAt);
    EXPECT_EQ(idle.currentSessionActiveSeconds, 0);
    EXPECT_EQ(idle.currentSessionFocusSeconds, 0);
    EXPECT_EQ(idle.currentSessionType, SessionType::unknown);
    EXPECT_EQ(idle.todayNetWords, 0);
    EXPECT_EQ(idle.todayActiveSeconds, 0);
    EXPECT_EQ(idle.todaySessions, 0);
    EXPECT_FALSE(idle.hudEligible);
}

TEST(TrackingSnapshot, SessionIsOpenInFocusedActiveAndPaused) {
    for (const SessionState state : allCases<SessionState>()) {
        SCOPED_TRACE(rawValue(state));
        TrackingSnapshot snapshot = TrackingSnapshot::idle();
        snapshot.state = state;
        EXPECT_EQ(snapshot.isSessionOpen(), state == SessionState::focused ||
                                                state == SessionState::active ||
                                                state == SessionState::paused);
    }
}

TEST(ExternalWordCount, StableIdentifier) {
    const auto report = [](std::string documentID) {
        return ExternalWordCount{"google-docs", std::move(documentID), "Draft", 10, Date(5), true};
    };
    EXPECT_EQ(report("1AbC").stableIdentifier(), "google-docs:1AbC");
    EXPECT_EQ(report("").stableIdentifier(), "google-docs:");
    EXPECT_EQ(report("a:b").stableIdentifier(), "google-docs:a:b");

    ExternalWordCount withBaseline = report("1AbC");
    EXPECT_EQ(withBaseline, report("1AbC"));
    withBaseline.baselineWordCount = 0;
    EXPECT_NE(withBaseline, report("1AbC"));
}

}  // namespace
}  // namespace lexmoor
