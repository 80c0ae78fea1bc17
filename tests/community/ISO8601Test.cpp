#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "community/ISO8601.h"
#include "model/LexmoorError.h"

namespace lexmoor {
namespace {

// 2025-03-01T18:30:00Z
constexpr double kEvening = 1740853800.0;

TEST(ISO8601, ReadsTheServiceForms) {
    struct Row {
        const char* text;
        std::optional<double> seconds;
    };
    const Row rows[] = {
        {"2025-03-01T18:30:00Z", kEvening},
        {"2025-03-01T18:30:00.250Z", kEvening + 0.25},
        {"2025-03-01T18:30:00.5Z", kEvening + 0.5},
        {"2025-03-01T18:30:00.123456789Z", kEvening + 0.123456789},
        // The designator decides the instant.
        {"2025-03-01T20:30:00+02:00", kEvening},
        {"2025-03-01T18:30:00+05:30", kEvening - 5.5 * 3600},
        {"2025-03-01T13:00:00-05:30", kEvening},
        {"2025-03-01T18:30:00.750+00:00", kEvening + 0.75},
        {"2024-02-29T00:00:00Z", 1709164800.0},
        // Not the service's forms.
        {"2025-03-01", std::nullopt},
        {"2025-03-01T18:30:00", std::nullopt},
        {"2025-03-01 18:30:00Z", std::nullopt},
        {"2025-03-01t18:30:00z", std::nullopt},
        {"2025-03-01T18:30:00.Z", std::nullopt},
        {"2025-03-01T18:30:00.1234567890Z", std::nullopt},
        {"2025-03-01T18:30:00,5Z", std::nullopt},
        {"2025-03-01T18:30:00+0200", std::nullopt},
        {"2025-03-01T18:30:00Z ", std::nullopt},
        {" 2025-03-01T18:30:00Z", std::nullopt},
        {"yesterday", std::nullopt},
        {"", std::nullopt},
        // Fields out of range.
        {"2025-13-01T18:30:00Z", std::nullopt},
        {"2025-02-29T18:30:00Z", std::nullopt},
        {"2025-03-00T18:30:00Z", std::nullopt},
        {"2025-03-01T24:00:00Z", std::nullopt},
        {"2025-03-01T18:60:00Z", std::nullopt},
        {"2025-03-01T18:30:60Z", std::nullopt},
        {"2025-03-01T18:30:00+24:00", std::nullopt},
        {"2025-03-01T18:30:00+02:60", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const auto date = ISO8601::date(row.text);
        if (row.seconds) {
            ASSERT_TRUE(date.has_value());
            EXPECT_DOUBLE_EQ(date->secondsSince1970(), *row.seconds);
        } else {
            EXPECT_EQ(date, std::nullopt);
        }
    }
}

// Sets TZ for one test and puts the old value back.
class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            old_ = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

  private:
    std::optional<std::string> old_;
};

TEST(ISO8601, WritesUTCWholeSecondsWhateverTheLocalZone) {
    const ScopedTimeZone kolkata("Asia/Kolkata");
    EXPECT_EQ(ISO8601::string(Date(kEvening + 0.75)), "2025-03-01T18:30:00Z");
    EXPECT_EQ(ISO8601::string(Date(kEvening)), "2025-03-01T18:30:00Z");
    EXPECT_EQ(ISO8601::date(ISO8601::string(Date(kEvening))), Date(kEvening));
    EXPECT_EQ(ISO8601::date("2025-03-01T18:30:00+05:30"), Date(kEvening - 5.5 * 3600));
}

TEST(ISO8601, RefusesToWriteADateTextCannotHold) {
    for (double seconds : {std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(), 1e18, -1e18}) {
        SCOPED_TRACE(seconds);
        EXPECT_THROW(ISO8601::string(Date(seconds)), LexmoorError);
    }
}

}  // namespace
}  // namespace lexmoor
