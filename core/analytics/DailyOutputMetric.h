#pragma once

#include <array>
#include <string_view>

#include "model/EnumTable.h"

namespace lexmoor {

// Which daily figure a daily-output distribution counts. Stored and matched as the case name.
enum class DailyOutputMetric {
    netWords,
    grossWorked,
};

template <>
struct EnumTable<DailyOutputMetric> {
    static constexpr std::array entries{
        EnumEntry<DailyOutputMetric>{DailyOutputMetric::netWords, "netWords", "Net words"},
        EnumEntry<DailyOutputMetric>{DailyOutputMetric::grossWorked, "grossWorked",
                                     "Gross words worked"},
    };
};

constexpr std::string_view title(DailyOutputMetric metric) {
    return displayName(metric);
}
constexpr std::string_view id(DailyOutputMetric metric) {
    return rawValue(metric);
}
// The gross figure (added plus removed) is an estimate.
constexpr bool isEstimated(DailyOutputMetric metric) {
    return metric == DailyOutputMetric::grossWorked;
}

}  // namespace lexmoor
