#include <gtest/gtest.h>

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <memory>
#include <optional>
#include <string>

#include "design/DateRange.h"

namespace lexmoor::testing {
namespace {

using app::design::DateRangeOption;
using O = DateRangeOption;

struct Local {
    int year, month, day, hour = 0, minute = 0;
};

// A wall-clock time in the zone, as the writer reads it.
Date at(const char* zoneID, Local t) {
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(icu::TimeZone::createTimeZone(zoneID), status);
    calendar.clear();
    calendar.set(t.year, t.month - 1, t.day, t.hour, t.minute, 0);
    const UDate millis = calendar.getTime(status);
    EXPECT_TRUE(U_SUCCESS(status));
    return Date(millis / 1000.0);
}

CalendarContext calendarIn(const char* zoneID, int firstWeekday) {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(zoneID));
    return CalendarContext(*zone, firstWeekday);
}

constexpr int kSunday = 1;
constexpr int kMonday = 2;
constexpr Local kFriday{2024, 3, 15, 14, 0};

struct Row {
    const char* name;
    const char* zone;  // nullptr: both zones
    int firstWeekday;
    Local now;
    O option;
    std::optional<Local> earliest;
    Local start;
    Local end;
    std::optional<double> hours = {};  // the length, where it is the point
};

const Row kRows[] = {
    {"this week from Sunday",
     nullptr,
     kSunday,
     kFriday,
     O::thisWeek,
     {},
     {2024, 3, 10},
     {2024, 3, 17}},
    {"last week from Sunday",
     nullptr,
     kSunday,
     kFriday,
     O::lastWeek,
     {},
     {2024, 3, 3},
     {2024, 3, 10}},
    {"this week from Monday",
     nullptr,
     kMonday,
     kFriday,
     O::thisWeek,
     {},
     {2024, 3, 11},
     {2024, 3, 18}},
    {"last week from Monday",
     nullptr,
     kMonday,
     kFriday,
     O::lastWeek,
     {},
     {2024, 3, 4},
     {2024, 3, 11}},
    {"today", nullptr, kSunday, kFriday, O::today, {}, {2024, 3, 15}, {2024, 3, 16}, 24},
    {"yesterday", nullptr, kSunday, kFriday, O::yesterday, {}, {2024, 3, 14}, {2024, 3, 15}},
    {"this month", nullptr, kSunday, kFriday, O::thisMonth, {}, {2024, 3, 1}, {2024, 4, 1}},
    {"last month on the 31st",
     nullptr,
     kSunday,
     {2024, 3, 31, 12},
     O::lastMonth,
     {},
     {2024, 2, 1},
     {2024, 3, 1}},
    {"last month in January",
     nullptr,
     kSunday,
     {2024, 1, 15, 9},
     O::lastMonth,
     {},
     {2023, 12, 1},
     {2024, 1, 1}},
    {"this year", nullptr, kSunday, kFriday, O::thisYear, {}, {2024, 1, 1}, {2025, 1, 1}, 366 * 24},
    {"last year", nullptr, kSunday, kFriday, O::lastYear, {}, {2023, 1, 1}, {2024, 1, 1}},
    {"all time without earliest",
     nullptr,
     kSunday,
     kFriday,
     O::allTime,
     {},
     {2024, 3, 15},
     {2024, 3, 16}},
    {"all time from earliest",
     nullptr,
     kSunday,
     kFriday,
     O::allTime,
     Local{2023, 6, 1, 15, 30},
     {2023, 6, 1},
     {2024, 3, 16}},
    {"all time from tomorrow",
     nullptr,
     kSunday,
     kFriday,
     O::allTime,
     Local{2024, 3, 16, 10},
     {2024, 3, 15},
     {2024, 3, 16}},
    {"today as clocks go forward",
     "Europe/Berlin",
     kSunday,
     {2024, 3, 31, 12},
     O::today,
     {},
     {2024, 3, 31},
     {2024, 4, 1},
     23},
    {"today as clocks go back",
     "Europe/Berlin",
     kSunday,
     {2024, 10, 27, 12},
     O::today,
     {},
     {2024, 10, 27},
     {2024, 10, 28},
     25},
    {"yesterday across the change",
     "Europe/Berlin",
     kSunday,
     {2024, 4, 1, 8},
     O::yesterday,
     {},
     {2024, 3, 31},
     {2024, 4, 1},
     23},
    {"a week with the change",
     "America/New_York",
     kSunday,
     kFriday,
     O::thisWeek,
     {},
     {2024, 3, 10},
     {2024, 3, 17},
     7 * 24 - 1},
};

TEST(DateRangeOption, IntervalsInBothZones) {
    for (const char* zone : {"Europe/Berlin", "America/New_York"}) {
        for (const Row& row : kRows) {
            if (row.zone != nullptr && std::string(row.zone) != zone) {
                continue;
            }
            SCOPED_TRACE(std::string(zone) + ": " + row.name);
            const CalendarContext calendar = calendarIn(zone, row.firstWeekday);
            std::optional<Date> earliest;
            if (row.earliest) {
                earliest = at(zone, *row.earliest);
            }
            const DateInterval range =
                app::design::interval(row.option, calendar, earliest, at(zone, row.now));
            EXPECT_EQ(range.start, at(zone, row.start));
            EXPECT_EQ(range.end, at(zone, row.end));
            if (row.hours) {
                EXPECT_EQ(range.duration(), *row.hours * 3600);
            }
        }
    }
}

// Where the calendar cannot move a date, each option falls back to the date it started from:
// an empty interval, never a crash or a range that ends before it starts.
TEST(DateRangeOption, DatesBeyondTheCalendarGiveEmptyIntervals) {
    const CalendarContext calendar = calendarIn("Europe/Berlin", kMonday);
    const Date far(1e300);
    for (const O option : allCases<DateRangeOption>()) {
        SCOPED_TRACE(std::string(rawValue(option)));
        EXPECT_EQ(app::design::interval(option, calendar, far, far), (DateInterval{far, far}));
    }
}

TEST(DateRangeOption, TableTitlesAndSingleDays) {
    const struct {
        O option;
        const char* raw;
        const char* title;
        bool singleDay;
    } expected[] = {
        {O::today, "today", "Today", true},
        {O::yesterday, "yesterday", "Yesterday", true},
        {O::thisWeek, "thisWeek", "This week", false},
        {O::lastWeek, "lastWeek", "Last week", false},
        {O::thisMonth, "thisMonth", "This month", false},
        {O::lastMonth, "lastMonth", "Last month", false},
        {O::thisYear, "thisYear", "This year", false},
        {O::lastYear, "lastYear", "Last year", false},
        {O::allTime, "allTime", "All time", false},
    };
    const auto all = allCases<DateRangeOption>();
    ASSERT_EQ(all.size(), std::size(expected));
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(expected[i].raw);
        EXPECT_EQ(all[i], expected[i].option);
        EXPECT_EQ(rawValue(all[i]), expected[i].raw);
        EXPECT_EQ(app::design::title(all[i]), QString::fromUtf8(expected[i].title));
        EXPECT_EQ(app::design::isSingleDay(all[i]), expected[i].singleDay);
    }
}

TEST(DateRangeOption, RawValuesParseExactly) {
    EXPECT_EQ(enumFromRaw<DateRangeOption>("thisWeek"), O::thisWeek);
    EXPECT_EQ(enumFromRaw<DateRangeOption>("ThisWeek"), std::nullopt);
    EXPECT_EQ(enumFromRaw<DateRangeOption>(""), std::nullopt);
}

}  // namespace
}  // namespace lexmoor::testing
