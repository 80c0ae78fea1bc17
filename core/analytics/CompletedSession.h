#pragma once

#include <cstdint>
#include <optional>

#include "model/Date.h"
#include "model/Session.h"
#include "model/SessionType.h"

namespace lexmoor {

// What the session analyses read of a completed session: the analytics service fills it
// from a narrow query, and it equals what the same stored row gives through the session
// repository's mapping.
struct CompletedSession {
    Date startedAt{};
    Date endedAt{};
    double activeSeconds = 0;
    std::optional<std::int64_t> netWordChange{};
    SessionType sessionType = SessionType::unknown;

    // Absent for an open session.
    static std::optional<CompletedSession> of(const Session& session) {
        if (!session.endedAt) {
            return std::nullopt;
        }
        return CompletedSession{.startedAt = session.startedAt,
                                .endedAt = *session.endedAt,
                                .activeSeconds = session.activeSeconds,
                                .netWordChange = session.netWordChange,
                                .sessionType = session.sessionType};
    }

    // Wall-clock seconds from start to end, whatever the active time.
    double lengthSeconds() const { return endedAt - startedAt; }

    friend bool operator==(const CompletedSession&, const CompletedSession&) = default;
};

}  // namespace lexmoor
