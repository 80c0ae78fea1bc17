#include "model/Date.h"

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "model/Json.h"

namespace lexmoor {
namespace {

// A stored REAL must come back bit for bit, both straight and through the store's JSON form.
TEST(Date, StoredSecondsRoundTripBitForBit) {
    std::mt19937_64 random(20240507);
    std::uniform_real_distribution<double> wide(-4e9, 4e9);
    std::uniform_int_distribution<std::int64_t> whole(-4'000'000'000, 4'000'000'000);
    std::vector<double> values = {0.0,  -0.0,          4e9, -4e9, 1e-300, 0.1, 1715083200.123456789,
                                  -1.5, 4e9 - 0.000001};
    for (int i = 0; i < 20'000; ++i) {
        values.push_back(wide(random));
        values.push_back(static_cast<double>(whole(random)) + wide(random) * 1e-9);
    }
    for (const double value : values) {
        const Date date = Date::fromSecondsSince1970(value);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(date.secondsSince1970()),
                  std::bit_cast<std::uint64_t>(value))
            << value;
        const auto decoded = json::decodeText<Date>(json::encodeText(date));
        ASSERT_EQ(std::bit_cast<std::uint64_t>(decoded.secondsSince1970()),
                  std::bit_cast<std::uint64_t>(value))
            << value;
    }
}

TEST(Date, SystemClockConversionRefusesWhatItCannotHold) {
    using namespace std::chrono;
    EXPECT_EQ(Date(1.5).toSystemClock(), system_clock::time_point(milliseconds(1500)));
    EXPECT_EQ(Date(-86400.0).toSystemClock(), system_clock::time_point(hours(-24)));
    EXPECT_FALSE(Date(std::numeric_limits<double>::quiet_NaN()).toSystemClock());
    EXPECT_FALSE(Date(1e12).toSystemClock());  // about 31,700 years: past the clock's range
    EXPECT_FALSE(Date(-std::numeric_limits<double>::infinity()).toSystemClock());
}

}  // namespace
}  // namespace lexmoor
