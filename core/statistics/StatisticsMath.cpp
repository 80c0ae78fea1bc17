#include "statistics/StatisticsMath.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "statistics/NaNLastOrder.h"

namespace lexmoor::StatisticsMath {
namespace {

// Plain left-to-right addition: no pairwise or compensated summation, whose last bits differ.
double sumInOrder(const std::vector<double>& values) {
    double sum = 0;
    for (const double value : values) {
        sum += value;
    }
    return sum;
}

std::vector<double> sortedCopy(const std::vector<double>& values) {
    std::vector<double> sorted = values;
    // Stable, so that 0.0 and -0.0 keep their list order and the result is the same everywhere.
    std::stable_sort(sorted.begin(), sorted.end(), NaNLastLess{});
    return sorted;
}

double percentileOfSorted(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) {
        return 0;
    }
    if (!(p >= 0)) {  // also NaN
        p = 0;
    } else if (p > 1) {
        p = 1;
    }
    const double position = static_cast<double>(sorted.size() - 1) * p;
    const double lower = std::floor(position);
    const double upper = std::ceil(position);
    // Both lie in [0, n - 1], so the conversions are exact.
    const auto lo = static_cast<std::size_t>(lower);
    const auto hi = static_cast<std::size_t>(upper);
    if (lo == hi) {
        return sorted[lo];
    }
    return sorted[lo] + (sorted[hi] - sorted[lo]) * (position - lower);
}

}  // namespace

double mean(const std::vector<double>& values) {
    if (values.empty()) {
        return 0;
    }
    return sumInOrder(values) / static_cast<double>(values.size());
}

double median(const std::vector<double>& values) {
    return percentile(values, 0.5);
}

double percentile(const std::vector<double>& values, double p) {
    if (values.empty()) {
        return 0;
    }
    return percentileOfSorted(sortedCopy(values), p);
}

double standardDeviation(const std::vector<double>& values) {
    if (values.size() < 2) {
        return 0;
    }
    const double m = mean(values);
    double squares = 0;
    for (const double value : values) {
        const double deviation = value - m;
        squares += deviation * deviation;
    }
    return std::sqrt(squares / static_cast<double>(values.size() - 1));
}

DistributionSummary summary(const std::vector<double>& values) {
    if (values.empty()) {
        return DistributionSummary::empty;
    }
    const std::vector<double> sorted = sortedCopy(values);
    return DistributionSummary{
        .count = static_cast<std::int64_t>(values.size()),
        .mean = mean(values),
        .median = percentileOfSorted(sorted, 0.5),
        .p25 = percentileOfSorted(sorted, 0.25),
        .p75 = percentileOfSorted(sorted, 0.75),
        .minimum = sorted.front(),
        .maximum = sorted.back(),
    };
}

std::optional<std::vector<double>> equalWidthEdges(const std::vector<double>& values,
                                                   std::int64_t binCount) {
    if (values.empty() || binCount < 1) {
        return std::nullopt;
    }
    const auto [smallest, largest] =
        std::minmax_element(values.begin(), values.end(), NaNLastLess{});
    const double minimum = *smallest;
    const double maximum = *largest;
    if (!(maximum > minimum)) {
        return std::nullopt;
    }
    // Beyond a double's range (or with an infinite value) the width is infinite and the
    // first edge 0 * inf + minimum is NaN: there are no edges to give.
    if (!std::isfinite(maximum - minimum)) {
        return std::nullopt;
    }
    const double width = (maximum - minimum) / static_cast<double>(binCount);
    std::vector<double> edges;
    for (std::int64_t i = 0; i < binCount; ++i) {
        edges.push_back(static_cast<double>(i) * width + minimum);
    }
    // Computed like the others, the last edge can land just below the maximum (17 bins over
    // 0 to 17.3 end at 17.299999999999997) and the largest value would fall in no bin.
    edges.push_back(maximum);
    return edges;
}

std::vector<std::int64_t> binCounts(const std::vector<double>& values,
                                    const std::vector<double>& edges) {
    if (edges.size() < 2) {
        return {};
    }
    const std::size_t binCount = edges.size() - 1;
    std::vector<std::int64_t> counts(binCount, 0);
    for (const double value : values) {
        for (std::size_t bin = 0; bin < binCount; ++bin) {
            const double lower = edges[bin];
            const double upper = edges[bin + 1];
            const bool last = bin + 1 == binCount;
            // NaN fails both comparisons and lands in no bin.
            if (lower <= value && (value < upper || (last && value == upper))) {
                ++counts[bin];
                break;
            }
        }
    }
    return counts;
}

std::vector<std::optional<double>> movingAverage(const std::vector<double>& values,
                                                 std::int64_t window) {
    std::vector<std::optional<double>> result;
    result.reserve(values.size());
    if (window < 1) {
        result.assign(values.begin(), values.end());
        return result;
    }
    const auto k = static_cast<std::uint64_t>(window);
    double sum = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        sum += values[i];
        if (i >= k) {
            sum -= values[i - k];
        }
        if (i + 1 < k) {
            result.emplace_back(std::nullopt);
        } else {
            result.emplace_back(sum / static_cast<double>(window));
        }
    }
    return result;
}

}  // namespace lexmoor::StatisticsMath
