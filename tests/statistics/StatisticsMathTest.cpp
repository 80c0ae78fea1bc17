#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_set>
#include <vector>

#include "statistics/DistributionSummary.h"
#include "statistics/HistogramBin.h"
#include "statistics/StatisticsMath.h"

namespace lexmoor {
namespace {

namespace math = StatisticsMath;
using Values = std::vector<double>;
using Counts = std::vector<std::int64_t>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(StatisticsMath, EveryOperationHasAResultForNoValues) {
    EXPECT_EQ(math::mean({}), 0.0);
    EXPECT_EQ(math::median({}), 0.0);
    EXPECT_EQ(math::percentile({}, 0.3), 0.0);
    EXPECT_EQ(math::standardDeviation({}), 0.0);
    EXPECT_EQ(math::summary({}), DistributionSummary::empty);
    EXPECT_TRUE(math::summary({}).isEmpty());
    EXPECT_EQ(math::equalWidthEdges({}, 4), std::nullopt);
    EXPECT_EQ(math::binCounts({}, {0, 1, 2}), (Counts{0, 0}));
}

TEST(StatisticsMath, MeanAddsInListOrder) {
    // Left to right: (0.1 + 0.2) + 0.3 = 0.6000000000000001; a compensated sum gives 0.6.
    EXPECT_EQ(math::mean({0.1, 0.2, 0.3}), 0.20000000000000004);
    // Large values first swamp the small ones exactly as plain addition does.
    EXPECT_EQ(math::mean({1e16, 1.0, 1.0, -1e16}), 0.0);
}

TEST(StatisticsMath, PercentileInterpolatesBetweenSortedNeighbours) {
    struct Case {
        Values values;
        double p;
        double expected;
    };
    const Case cases[] = {
        {{1, 2, 3, 4}, 0.25, 1.75},
        {{4, 3, 2, 1}, 0.25, 1.75},  // any input order
        {{1, 2, 3, 4}, 0.5, 2.5},
        {{1, 2, 3, 4}, 0.75, 3.25},
        {{1, 2, 3, 4}, 0.0, 1},
        {{1, 2, 3, 4}, 1.0, 4},
        {{5, 1, 3}, 0.5, 3},
        {{10, 20}, 0.1, 11},
        // p is clamped; NaN counts as 0.
        {{1, 2, 3, 4}, -0.5, 1},
        {{1, 2, 3, 4}, 1.5, 4},
        {{1, 2, 3, 4}, kNaN, 1},
        {{1, 2, 3, 4}, kInf, 4},
        {{1, 2, 3, 4}, -kInf, 1},
        {{7}, 0.37, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "p=" << c.p << " first=" << c.values.front());
        EXPECT_EQ(math::percentile(c.values, c.p), c.expected);
    }
}

TEST(StatisticsMath, MedianIsTheMiddleOrTheMeanOfTheTwoMiddleValues) {
    EXPECT_EQ(math::median({5, 1, 3}), 3.0);
    EXPECT_EQ(math::median({5, 1, 3, 2}), 2.5);
}

TEST(StatisticsMath, OperationsLeaveTheirInputAlone) {
    const Values values{3, 1, 2};
    const Values copy = values;
    math::percentile(values, 0.5);
    math::summary(values);
    math::equalWidthEdges(values, 2);
    EXPECT_EQ(values, copy);
}

TEST(StatisticsMath, StandardDeviationIsTheSampleOne) {
    EXPECT_EQ(math::standardDeviation({2, 4, 4, 4, 5, 5, 7, 9}), std::sqrt(32.0 / 7));
    EXPECT_EQ(math::standardDeviation({1, 3}), std::sqrt(2.0));
    EXPECT_EQ(math::standardDeviation({42}), 0.0);
}

TEST(StatisticsMath, SummaryOfOneValueAndOfSeveral) {
    EXPECT_EQ(math::summary({6.5}), (DistributionSummary{.count = 1,
                                                         .mean = 6.5,
                                                         .median = 6.5,
                                                         .p25 = 6.5,
                                                         .p75 = 6.5,
                                                         .minimum = 6.5,
                                                         .maximum = 6.5}));
    EXPECT_FALSE(math::summary({6.5}).isEmpty());
    EXPECT_EQ(math::summary({4, 1, 3, 2}), (DistributionSummary{.count = 4,
                                                                .mean = 2.5,
                                                                .median = 2.5,
                                                                .p25 = 1.75,
                                                                .p75 = 3.25,
                                                                .minimum = 1,
                                                                .maximum = 4}));
}

TEST(StatisticsMath, EqualWidthEdges) {
    EXPECT_EQ(math::equalWidthEdges({10, 0, 5}, 4), (Values{0, 2.5, 5, 7.5, 10}));
    EXPECT_EQ(math::equalWidthEdges({-1, 1}, 1), (Values{-1, 1}));

    struct Case {
        const char* name;
        Values values;
        std::int64_t binCount;
    };
    const Case absent[] = {
        {"no bins", {0, 10}, 0},
        {"negative bins", {0, 10}, -3},
        {"smallest bin count", {0, 10}, std::numeric_limits<std::int64_t>::min()},
        {"one value", {4}, 3},
        {"all equal", {2, 2, 2}, 3},
        {"range beyond a double", {-1.7e308, 1.7e308}, 4},
        {"infinite value", {0, kInf}, 4},
        {"negative infinity", {-kInf, 3}, 4},
        {"NaN sorts last as the largest", {0, 10, kNaN}, 4},
    };
    for (const Case& c : absent) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(math::equalWidthEdges(c.values, c.binCount), std::nullopt);
    }
}

TEST(StatisticsMath, TheLastEdgeIsTheMaximumSoTheMaximumIsCounted) {
    // The edge the width formula gives falls short of the maximum here.
    const double width = 17.3 / 17;
    ASSERT_EQ(17.0 * width + 0.0, 17.299999999999997);

    const auto edges = math::equalWidthEdges({0, 17.3}, 17);
    ASSERT_TRUE(edges.has_value());
    ASSERT_EQ(edges->size(), 18u);
    EXPECT_EQ(edges->front(), 0.0);
    EXPECT_EQ((*edges)[16], 16.0 * width);
    EXPECT_EQ(edges->back(), 17.3);

    Counts expected(17, 0);
    expected.front() = 1;
    expected.back() = 1;
    EXPECT_EQ(math::binCounts({0, 17.3}, *edges), expected);
}

TEST(StatisticsMath, BinCounts) {
    struct Case {
        const char* name;
        Values values;
        Values edges;
        Counts expected;
    };
    const Case cases[] = {
        {"worked example", {0, 2.5, 9.9, 10, 11}, {0, 2.5, 5, 7.5, 10}, {1, 1, 0, 2}},
        {"single bin takes both edges", {0, 10, 10.000001, -0.000001}, {0, 10}, {2}},
        {"inner edge goes to the bin above", {5}, {0, 5, 10}, {0, 1}},
        {"no edges", {1, 2}, {}, {}},
        {"one edge", {1, 2}, {1}, {}},
        {"no values", {}, {0, 1, 2, 3}, {0, 0, 0}},
        {"NaN and infinities in no bin", {kNaN, kInf, -kInf, 1}, {0, 1, 2}, {0, 1}},
        // Unsorted edges are used as given: bin 0 is [10, 0) and holds nothing, and bin 1
        // [0, 5] takes what lies in it.
        {"edges kept in order", {1, 3, 5, 10}, {10, 0, 5}, {0, 3}},
        {"NaN edge empties its bins", {1, 3}, {0, kNaN, 5}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(math::binCounts(c.values, c.edges), c.expected);
    }
}

// Sorting a list that holds NaN with `<` is undefined behaviour; the sanitizer build runs
// these lists, long enough for the library to use its full introsort.
TEST(StatisticsMath, ListsHoldingNaNGiveOrderlyResults) {
    Values values;
    for (int i = 0; i < 200; ++i) {
        values.push_back(i % 7 == 0 ? kNaN : static_cast<double>((i * 37) % 101));
    }
    // NaN sorts after every number: the low percentiles are numbers, the top is NaN.
    EXPECT_EQ(math::percentile(values, 0), 0.0);
    EXPECT_FALSE(std::isnan(math::percentile(values, 0.25)));
    EXPECT_TRUE(std::isnan(math::percentile(values, 1)));
    EXPECT_TRUE(std::isnan(math::mean(values)));
    EXPECT_TRUE(std::isnan(math::standardDeviation(values)));

    const DistributionSummary summary = math::summary(values);
    EXPECT_EQ(summary.count, 200);
    EXPECT_EQ(summary.minimum, 0.0);
    EXPECT_TRUE(std::isnan(summary.maximum));

    EXPECT_EQ(math::median({kNaN, 3, 1}), 3.0);
    EXPECT_EQ(math::binCounts(values, {0, 50, 100}), (Counts{85, 86}));
}

TEST(StatisticsMath, RecordsCompareAndHashByEveryField) {
    const DistributionSummary a{.count = 2, .mean = 1, .median = 1, .maximum = 2};
    DistributionSummary b = a;
    EXPECT_EQ(std::hash<DistributionSummary>{}(a), std::hash<DistributionSummary>{}(b));
    b.maximum = 3;
    EXPECT_NE(a, b);

    const HistogramBin bin{.label = "0-5", .lowerBound = 0, .upperBound = 5, .count = 3};
    EXPECT_EQ(bin.id(), "0-5");
    std::unordered_set<HistogramBin> bins{bin, bin};
    EXPECT_EQ(bins.size(), 1u);
    HistogramBin other = bin;
    other.count = 4;
    EXPECT_NE(bin, other);
}

}  // namespace
}  // namespace lexmoor
