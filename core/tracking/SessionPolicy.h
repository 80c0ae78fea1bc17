#pragma once

#include "model/InactivityTimeout.h"
#include "model/TrackingMode.h"

namespace lexmoor {

// The rules the session state machine consults at every event. A plain value; the engine
// derives it from the settings with `policy(mode, inactivity)`.
struct SessionPolicy {
    TrackingMode mode = TrackingMode::manual;
    // Seconds without input that count as inactivity; 0 (or less) means never.
    double inactivityTimeout = 0;
    // Switching to another application ends an automatic session instead of pausing it.
    bool endOnAppUnfocus = false;
    // The inactivity timeout ends an active automatic session instead of pausing it.
    bool endOnInactivity = false;

    // Only `automatic` ends a session on a switch away: with `automaticFiltered` the writer
    // may glance at an application outside the selection without losing the session.
    static SessionPolicy policy(TrackingMode mode, InactivityTimeout inactivity);

    friend bool operator==(const SessionPolicy&, const SessionPolicy&) = default;
};

}  // namespace lexmoor
