#include "tracking/SessionRecordingPolicy.h"

namespace lexmoor {

bool SessionRecordingPolicy::hasWordCountData(const Session& session) {
    return session.startingWordCount || session.endingWordCount || session.netWordChange ||
           session.wordsAdded || session.wordsRemoved;
}

bool SessionRecordingPolicy::shouldRecord(const Session& session, bool isManual,
                                          double minimumAutomaticSeconds,
                                          std::int64_t netWordTolerance) {
    if (!hasWordCountData(session)) {
        // Applications that report no counts: time alone decides.
        return session.activeSeconds >= 1 || session.focusSeconds >= 1;
    }
    const std::int64_t net = session.netWordChange.value_or(0);
    const std::int64_t added = session.wordsAdded.value_or(0);
    const std::int64_t removed = session.wordsRemoved.value_or(0);
    if (isManual) {
        return net != 0 || added > 0 || removed > 0;
    }
    const std::int64_t tolerance = netWordTolerance > 0 ? netWordTolerance : 0;
    // |net| > tolerance without negating net, which overflows for the smallest value.
    const bool significant = net > tolerance || net < -tolerance || added > 0 || removed > 0;
    if (minimumAutomaticSeconds > 0) {
        const Date end = session.endedAt.value_or(session.startedAt);
        return significant || end - session.startedAt >= minimumAutomaticSeconds;
    }
    return significant;
}

}  // namespace lexmoor
