#pragma once

#include <cstdint>
#include <string_view>

#include "model/Session.h"

namespace lexmoor {

// Whether an ended session is worth keeping. Automatic sessions begin whenever a writing
// application comes to the front, so a glance at a document must not leave a session behind;
// a session the writer started by hand is kept when it changed the text.
class SessionRecordingPolicy {
  public:
    SessionRecordingPolicy() = delete;

    // The error text for a hand-entered session without words.
    static constexpr std::string_view zeroWordRejectionMessage =
        "A session must add or remove at least one word to be recorded.";

    // Any of the starting or ending count, the net change, the words added or removed is known.
    static bool hasWordCountData(const Session& session);

    // A session without word data is kept on time alone (at least 1 s active or focused). With
    // word data, a manual session is kept when any word changed; an automatic one when its net
    // change exceeds the tolerance (negative counts as 0), words were added or removed, or,
    // with a minimum above 0, its wall-clock span (end, or start while open, minus start)
    // reaches that minimum.
    static bool shouldRecord(const Session& session, bool isManual, double minimumAutomaticSeconds,
                             std::int64_t netWordTolerance);
};

}  // namespace lexmoor
