#pragma once

#include <array>
#include <string_view>

#include "model/EnumTable.h"

namespace lexmoor {

// Where the session state machine stands. A session is open in `focused`, `active` and
// `paused`; `idle` and `ended` hold none. Stored and sent as the case name.
enum class SessionState {
    idle,
    focused,
    active,
    paused,
    ended,
};

template <>
struct EnumTable<SessionState> {
    static constexpr std::array entries{
        EnumEntry<SessionState>{SessionState::idle, "idle", "idle"},
        EnumEntry<SessionState>{SessionState::focused, "focused", "focused"},
        EnumEntry<SessionState>{SessionState::active, "active", "active"},
        EnumEntry<SessionState>{SessionState::paused, "paused", "paused"},
        EnumEntry<SessionState>{SessionState::ended, "ended", "ended"},
    };
};

constexpr bool isSessionOpen(SessionState state) {
    return state == SessionState::focused || state == SessionState::active ||
           state == SessionState::paused;
}

}  // namespace lexmoor
