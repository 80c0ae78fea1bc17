#include "tracking/SessionPolicy.h"

namespace lexmoor {

SessionPolicy SessionPolicy::policy(TrackingMode mode, InactivityTimeout inactivity) {
    return SessionPolicy{.mode = mode,
                         .inactivityTimeout = seconds(inactivity),
                         .endOnAppUnfocus = mode == TrackingMode::automatic,
                         .endOnInactivity = false};
}

}  // namespace lexmoor
