#include "model/DurationFormatter.h"

#include <gtest/gtest.h>

#include <limits>

namespace lexmoor {
namespace {

TEST(DurationFormatter, ShortText) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    struct Case {
        double seconds;
        const char* expected;
    };
    const Case cases[] = {
        {0, "0s"},
        {-5, "0s"},
        {-kInfinity, "0s"},
        {std::numeric_limits<double>::quiet_NaN(), "0s"},
        {0.49999999999999994, "0s"},  // just below a half: x + 0.5 would wrongly give 1
        {0.5, "1s"},
        {45, "45s"},
        {59.4, "59s"},
        {59.5, "1m"},
        {60, "1m"},
        {119, "1m"},
        {720, "12m"},
        {3'599, "59m"},
        {3'599.5, "1h"},
        {3'600, "1h"},
        {3'659, "1h"},
        {3'660, "1h 1m"},
        {3'900, "1h 5m"},
        {7'199.6, "2h"},
        {9'000, "2h 30m"},
        {177'000, "49h 10m"},
        {36'000'000'000, "10000000h"},  // no grouping
        // Beyond 64 bits the count clamps to the largest: 9,223,372,036,854,775,807 s.
        {1e300, "2562047788015215h 30m"},
        {kInfinity, "2562047788015215h 30m"},
        {9.3e18, "2562047788015215h 30m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(DurationFormatter::short_(c.seconds), c.expected);
    }
}

}  // namespace
}  // namespace lexmoor
