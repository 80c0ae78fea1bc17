#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/Date.h"
#include "model/SessionState.h"
#include "model/SessionType.h"

namespace lexmoor {

// The tracking engine's published state: what it is doing right now, for every live surface.
// The engine fills every field on each publish; this is only its shape. Passed in memory
// only, so it has no equality or coding.
struct TrackingSnapshot {
    SessionState state = SessionState::idle;
    // Between the engine's start and stop.
    bool isRunning = false;
    std::optional<std::string> currentProjectID = std::nullopt;
    // The writing application in front; absent when no known one is.
    std::optional<std::string> currentApplicationID = std::nullopt;
    std::optional<std::string> currentApplicationName = std::nullopt;
    // The document last resolved, kept while an untracked application is in front.
    std::optional<std::string> currentDocumentName = std::nullopt;
    std::optional<std::string> currentSessionID = std::nullopt;
    std::optional<Date> currentSessionStartedAt = std::nullopt;
    // The open session's seconds including the running range; 0 without a session.
    double currentSessionActiveSeconds = 0;
    double currentSessionFocusSeconds = 0;
    // Ending minus starting count of the open session, when both are known.
    std::optional<std::int64_t> currentSessionNetWords = std::nullopt;
    SessionType currentSessionType = SessionType::unknown;
    // Today's stored aggregate, which does not yet hold the open session; 0 without one.
    std::int64_t todayNetWords = 0;
    double todayActiveSeconds = 0;
    std::int64_t todaySessions = 0;
    std::optional<Date> lastActivityAt = std::nullopt;
    // False only while a browser is in front showing something other than a Google Docs
    // document.
    bool hudEligible = false;

    bool isSessionOpen() const { return lexmoor::isSessionOpen(state); }

    // Before the engine has published anything: idle, not running, nothing open, every
    // figure 0. Made once, on first use.
    static const TrackingSnapshot& idle() {
        static const TrackingSnapshot snapshot{};
        return snapshot;
    }
};

}  // namespace lexmoor
