#pragma once

#include <array>
#include <string_view>

#include "model/EnumTable.h"

namespace lexmoor {

// The bucket size of a project velocity series. Stored and matched as the case name.
enum class VelocityGranularity {
    daily,
    weekly,
};

template <>
struct EnumTable<VelocityGranularity> {
    static constexpr std::array entries{
        EnumEntry<VelocityGranularity>{VelocityGranularity::daily, "daily", "Daily"},
        EnumEntry<VelocityGranularity>{VelocityGranularity::weekly, "weekly", "Weekly"},
    };
};

constexpr std::string_view title(VelocityGranularity granularity) {
    return displayName(granularity);
}
constexpr std::string_view id(VelocityGranularity granularity) {
    return rawValue(granularity);
}

}  // namespace lexmoor
