#pragma once

#include <array>
#include <vector>

#include "model/ActivityEvent.h"
#include "model/ActivityEventType.h"
#include "model/Date.h"
#include "model/Session.h"
#include "model/WordCountSnapshot.h"
#include "statistics/SessionTimeline.h"

namespace lexmoor::SessionTimelineBuilder {

// The event types that become markers; every other type never does.
inline constexpr std::array<ActivityEventType, 5> markerTypes{
    ActivityEventType::sessionPaused,        ActivityEventType::sessionResumed,
    ActivityEventType::documentChanged,      ActivityEventType::applicationFocused,
    ActivityEventType::applicationUnfocused,
};

// The timeline of a session. An open session ends at `referenceDate`. Events and snapshots
// may come in any order and may lie outside the session: those in [start, end] are kept, in
// time order, equal times in input order.
SessionTimeline build(const Session& session, const std::vector<ActivityEvent>& events,
                      const std::vector<WordCountSnapshot>& snapshots, Date referenceDate);

}  // namespace lexmoor::SessionTimelineBuilder
