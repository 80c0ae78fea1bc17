#pragma once

#include <array>
#include <string_view>

#include "model/EnumTable.h"

namespace lexmoor {

// Which daily figure the cumulative lifetime series adds up. Stored and matched as the case
// name.
enum class CumulativeOutputMetric {
    netWords,
    grossWorked,
};

template <>
struct EnumTable<CumulativeOutputMetric> {
    static constexpr std::array entries{
        EnumEntry<CumulativeOutputMetric>{CumulativeOutputMetric::netWords, "netWords",
                                          "Net manuscript words"},
        EnumEntry<CumulativeOutputMetric>{CumulativeOutputMetric::grossWorked, "grossWorked",
                                          "Gross words worked"},
    };
};

constexpr std::string_view title(CumulativeOutputMetric metric) {
    return displayName(metric);
}
constexpr std::string_view id(CumulativeOutputMetric metric) {
    return rawValue(metric);
}
// The gross figure (added plus removed) is an estimate.
constexpr bool isEstimated(CumulativeOutputMetric metric) {
    return metric == CumulativeOutputMetric::grossWorked;
}

}  // namespace lexmoor
