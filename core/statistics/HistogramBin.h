#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace lexmoor {

// One bar of a histogram. Whoever builds the bins chooses the labels, which identify them.
struct HistogramBin {
    std::string label{};
    double lowerBound = 0;
    double upperBound = 0;
    std::int64_t count = 0;

    const std::string& id() const { return label; }

    friend bool operator==(const HistogramBin&, const HistogramBin&) = default;
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::HistogramBin> {
    std::size_t operator()(const lexmoor::HistogramBin& value) const noexcept;
};
