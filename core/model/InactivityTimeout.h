#pragma once

#include <array>
#include <string_view>

#include "model/EnumTable.h"

namespace lexmoor {

// After how long without input a session ends. Stored as the whole number of seconds; what
// `never` (0) means for a session is the tracking engine's decision.
enum class InactivityTimeout {
    never,
    thirtySeconds,
    oneMinute,
    twoMinutes,
    fiveMinutes,
    tenMinutes,
    fifteenMinutes,
};

template <>
struct EnumTable<InactivityTimeout> {
    static constexpr std::array entries{
        IntEnumEntry<InactivityTimeout>{InactivityTimeout::never, 0, "Never"},
        IntEnumEntry<InactivityTimeout>{InactivityTimeout::thirtySeconds, 30, "30 seconds"},
        IntEnumEntry<InactivityTimeout>{InactivityTimeout::oneMinute, 60, "1 minute"},
        IntEnumEntry<InactivityTimeout>{InactivityTimeout::twoMinutes, 120, "2 minutes"},
        IntEnumEntry<InactivityTimeout>{InactivityTimeout::fiveMinutes, 300, "5 minutes"},
        IntEnumEntry<InactivityTimeout>{InactivityTimeout::tenMinutes, 600, "10 minutes"},
        IntEnumEntry<InactivityTimeout>{InactivityTimeout::fifteenMinutes, 900, "15 minutes"},
    };
};

inline constexpr InactivityTimeout kDefaultInactivityTimeout = InactivityTimeout::fiveMinutes;

// The same amount as the stored value, for time arithmetic.
constexpr double seconds(InactivityTimeout timeout) {
    return static_cast<double>(rawValue(timeout));
}

}  // namespace lexmoor
