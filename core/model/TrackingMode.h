#pragma once

#include <array>
#include <string_view>

#include "model/EnumTable.h"

namespace lexmoor {

// How the tracking engine decides to record. Stored as the case name.
enum class TrackingMode {
    manual,
    automatic,
    automaticFiltered,
};

template <>
struct EnumTable<TrackingMode> {
    static constexpr std::array entries{
        EnumEntry<TrackingMode>{TrackingMode::manual, "manual", "Manual"},
        EnumEntry<TrackingMode>{TrackingMode::automatic, "automatic", "Automatic"},
        EnumEntry<TrackingMode>{TrackingMode::automaticFiltered, "automaticFiltered",
                                "Automatic (selected applications only)"},
    };
};

// The label where the long one does not fit.
constexpr std::string_view shortDisplayName(TrackingMode mode) {
    switch (mode) {
        case TrackingMode::manual:
            return "Manual";
        case TrackingMode::automatic:
            return "Automatic";
        case TrackingMode::automaticFiltered:
            return "Automatic (selected apps)";
    }
    return displayName(mode);
}

}  // namespace lexmoor
