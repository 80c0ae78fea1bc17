#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "model/NumberText.h"
#include "model/Numeric.h"

namespace lexmoor {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kTwo63 = 9223372036854775808.0;

TEST(Numeric, CheckedIntegerRefusesWhatDoesNotFit) {
    using I64 = std::int64_t;
    EXPECT_EQ(checkedInteger<I64>(kNaN), std::nullopt);
    EXPECT_EQ(checkedInteger<I64>(kInf), std::nullopt);
    EXPECT_EQ(checkedInteger<I64>(-kInf), std::nullopt);
    EXPECT_EQ(checkedInteger<I64>(kTwo63), std::nullopt);
    EXPECT_EQ(checkedInteger<I64>(-kTwo63), std::numeric_limits<I64>::min());
    // The largest double below 2^63.
    EXPECT_EQ(checkedInteger<I64>(std::nextafter(kTwo63, 0.0)), I64{9223372036854774784});
    EXPECT_EQ(checkedInteger<I64>(-1.9), -1);
    EXPECT_EQ(checkedInteger<I64>(1.9), 1);

    EXPECT_EQ(checkedInteger<std::int32_t>(2147483647.9), 2147483647);
    EXPECT_EQ(checkedInteger<std::int32_t>(2147483648.0), std::nullopt);
    EXPECT_EQ(checkedInteger<std::int32_t>(-2147483648.9), -2147483648);
    EXPECT_EQ(checkedInteger<std::int32_t>(-2147483649.0), std::nullopt);

    EXPECT_EQ(checkedInteger<std::uint16_t>(65535.5), 65535);
    EXPECT_EQ(checkedInteger<std::uint16_t>(65536.0), std::nullopt);
    EXPECT_EQ(checkedInteger<std::uint16_t>(-1.0), std::nullopt);
    EXPECT_EQ(checkedInteger<std::uint16_t>(-0.5), 0);  // truncates toward zero first
    EXPECT_EQ(checkedInteger<std::uint64_t>(18446744073709551616.0), std::nullopt);
    EXPECT_EQ(checkedInteger<std::uint64_t>(std::nextafter(18446744073709551616.0, 0.0)),
              std::uint64_t{18446744073709549568u});
}

TEST(Numeric, ClampedIntegerSaturatesAndFallsBack) {
    EXPECT_EQ(clampedInteger<std::int32_t>(kNaN, -5), -5);
    EXPECT_EQ(clampedInteger<std::int32_t>(kInf), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(clampedInteger<std::int32_t>(-kInf), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(clampedInteger<std::int64_t>(1e300), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(clampedInteger<std::uint8_t>(-3.0), 0);
    EXPECT_EQ(clampedInteger<std::int32_t>(41.7), 41);
}

TEST(Numeric, SaturatingArithmeticStopsAtTheLimits) {
    using I64 = std::int64_t;
    constexpr I64 max = std::numeric_limits<I64>::max();
    constexpr I64 min = std::numeric_limits<I64>::min();
    EXPECT_EQ(saturatingAdd<I64>(max, 1), max);
    EXPECT_EQ(saturatingAdd<I64>(max, max), max);
    EXPECT_EQ(saturatingAdd<I64>(min, -1), min);
    EXPECT_EQ(saturatingAdd<I64>(min, min), min);
    EXPECT_EQ(saturatingAdd<I64>(max, min), -1);
    EXPECT_EQ(saturatingAdd<I64>(-5, 3), -2);
    EXPECT_EQ(saturatingAdd<std::uint32_t>(4294967295u, 1u), 4294967295u);
    EXPECT_EQ(saturatingAdd<std::int32_t>(2147483647, -1), 2147483646);

    EXPECT_EQ(saturatingSubtract<I64>(min, 1), min);
    EXPECT_EQ(saturatingSubtract<I64>(max, -1), max);
    EXPECT_EQ(saturatingSubtract<I64>(0, min), max);
    EXPECT_EQ(saturatingSubtract<std::uint32_t>(0u, 1u), 0u);
    EXPECT_EQ(saturatingSubtract<I64>(3, 5), -2);
}

TEST(NumberText, IntegersReadOnlyWholeTexts) {
    EXPECT_EQ(text::toInteger("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(text::toInteger("42"), 42);
    for (const char* bad :
         {"", " 1", "1 ", "+1", "1.0", "0x10", "9223372036854775808", "-", "1e3"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(text::toInteger(bad), std::nullopt);
    }
    EXPECT_EQ(text::fromInteger(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(text::fromUnsigned(std::numeric_limits<std::uint64_t>::max()),
              "18446744073709551615");
}

TEST(NumberText, DoublesRoundTripInShortestForm) {
    for (double value : {0.1, 0.1 + 0.2, -1e-7, 5e-324, 1.7976931348623157e308, 1e21, 123.0}) {
        const std::string text = text::fromDouble(value);
        SCOPED_TRACE(text);
        EXPECT_EQ(text::toDouble(text), value);
    }
    EXPECT_EQ(text::fromDouble(0.1), "0.1");
    EXPECT_EQ(text::fromDouble(kNaN), "nan");
    EXPECT_EQ(text::fromDouble(-kInf), "-inf");
    EXPECT_EQ(text::fromDouble(2.345, 1), "2.3");
    EXPECT_EQ(text::fromDouble(1e308, 2).size(), 312u);  // 309 digits, point and two decimals
    for (const char* bad : {"", " 1", "1 ", "0,5", "1e400", "0x1p3", "1.5.2", "."}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(text::toDouble(bad), std::nullopt);
    }
}

}  // namespace
}  // namespace lexmoor
