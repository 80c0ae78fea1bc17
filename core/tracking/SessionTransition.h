#pragma once

#include <string>
#include <string_view>

#include "model/Date.h"
#include "model/SessionState.h"

namespace lexmoor {

// One change of the session state machine's state; `from` and `to` always differ.
struct SessionTransition {
    SessionState from = SessionState::idle;
    SessionState to = SessionState::idle;
    // The time of the event that caused it.
    Date at;
    // One of the texts in SessionTransitionReason.
    std::string reason;

    friend bool operator==(const SessionTransition&, const SessionTransition&) = default;
};

// Every reason a transition can give, exactly as reported.
namespace SessionTransitionReason {
inline constexpr std::string_view manualStart = "manual start";
inline constexpr std::string_view manualStop = "manual stop";
inline constexpr std::string_view manualPause = "manual pause";
inline constexpr std::string_view manualResume = "manual resume";
inline constexpr std::string_view writingAppFocused = "writing app focused";
inline constexpr std::string_view writingAppUnfocused = "writing app unfocused";
inline constexpr std::string_view activityDetected = "activity detected";
inline constexpr std::string_view activityResumed = "activity resumed";
inline constexpr std::string_view inactivityInFocus = "inactivity in focus";
inline constexpr std::string_view inactivity = "inactivity";
inline constexpr std::string_view systemSleep = "system sleep";
inline constexpr std::string_view recovery = "recovery";
}  // namespace SessionTransitionReason

}  // namespace lexmoor
