#include "statistics/PlainDays.h"

#include <gtest/gtest.h>

#include <string>

#include "model/CalendarTestSupport.h"

namespace lexmoor {
namespace {

using testing::calendarIn;
using testing::utc;

TEST(PlainDays, KeysReadOnlyAsTheCalendarWritesThem) {
    struct Case {
        const char* key;
        std::optional<std::int64_t> number;
    };
    const Case cases[] = {
        {"1970-01-01", 0},
        {"2024-02-29", 19'782},
        {"2024-03-01", 19'783},
        {"1969-12-31", -1},
        {"2023-02-29", std::nullopt},
        {"2024-04-31", std::nullopt},
        {"2024-13-01", std::nullopt},
        {"2024-00-10", std::nullopt},
        {"2024-1-01", std::nullopt},
        {"+024-01-01", std::nullopt},
        {"2024-01-01x", std::nullopt},
        {"1582-12-31", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(plaindays::fromKey(c.key), c.number);
    }
    EXPECT_EQ(plaindays::weekday(0), 5);       // a Thursday
    EXPECT_EQ(plaindays::weekday(19'883), 1);  // 2024-06-09, a Sunday
    EXPECT_EQ(plaindays::weekday(-1), 4);
}

// Wherever the range is given, its numbers are the calendar's days one for one: the same keys,
// the same weekdays, across daylight-saving changes.
TEST(PlainDays, RangeMatchesTheCalendarsDays) {
    for (const char* zone :
         {"America/New_York", "Europe/Berlin", "Australia/Lord_Howe", "America/Sao_Paulo", "UTC"}) {
        SCOPED_TRACE(zone);
        const CalendarContext calendar = calendarIn(zone);
        const Date from = utc(2023, 1, 1, 15);
        const Date through = utc(2024, 12, 31, 15);
        const auto range = plaindays::range(calendar, from, through);
        ASSERT_TRUE(range);
        const std::vector<Date> days = calendar.days(from, through);
        ASSERT_EQ(static_cast<std::int64_t>(days.size()), range->last - range->first + 1);
        for (std::size_t i = 0; i < days.size(); ++i) {
            const std::int64_t number = range->first + static_cast<std::int64_t>(i);
            ASSERT_EQ(plaindays::fromKey(calendar.dayKey(days[i])), number);
            ASSERT_EQ(plaindays::weekday(number), calendar.weekday(days[i]));
        }
    }
}

// Samoa skipped 30 December 2011; the calendar's own walk must decide such a stretch, as it
// must a backwards range.
TEST(PlainDays, NoRangeWhereNumbersCannotStandForTheDays) {
    const CalendarContext apia = calendarIn("Pacific/Apia");
    EXPECT_FALSE(plaindays::range(apia, utc(2011, 12, 1), utc(2012, 1, 10)));
    EXPECT_TRUE(plaindays::range(apia, utc(2012, 1, 1), utc(2012, 12, 1)));
    const CalendarContext york = calendarIn("America/New_York");
    EXPECT_FALSE(plaindays::range(york, utc(2024, 6, 10, 16), utc(2024, 6, 1, 16)));
    EXPECT_FALSE(plaindays::range(york, utc(1500, 6, 10, 16), utc(2024, 6, 1, 16)));
}

}  // namespace
}  // namespace lexmoor
