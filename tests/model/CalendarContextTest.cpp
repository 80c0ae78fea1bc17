#include "model/CalendarContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "model/CalendarTestSupport.h"
#include "model/LexmoorError.h"
#include "support/HostTimeZone.h"

namespace lexmoor {
namespace {

using testing::calendarIn;
using testing::utc;

constexpr double kHour = 3'600.0;

TEST(CalendarContext, DaylightSavingDaysEndAfterTheirOwnLength) {
    const CalendarContext calendar = calendarIn("America/New_York");
    struct Case {
        const char* name;
        Date noon;
        Date expectedStart;
        double hours;
    };
    const Case cases[] = {
        {"spring forward", utc(2024, 3, 10, 16), utc(2024, 3, 10, 5), 23},
        {"fall back", utc(2024, 11, 3, 17), utc(2024, 11, 3, 4), 25},
        {"ordinary summer day", utc(2024, 5, 7, 16), utc(2024, 5, 7, 4), 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Date start = calendar.startOfDay(c.noon);
        EXPECT_EQ(start, c.expectedStart);
        const Date end = calendar.endOfDay(c.noon);
        EXPECT_EQ(end - start, c.hours * kHour);
        // The exclusive end is the next day's start, and any moment of the day agrees.
        EXPECT_EQ(end, calendar.startOfDay(end + 60.0));
        EXPECT_EQ(calendar.endOfDay(start), end);
        EXPECT_EQ(calendar.endOfDay(end - 0.001), end);
        EXPECT_EQ(calendar.daysBetween(start, end), 1);
    }
}

TEST(CalendarContext, DayWithoutMidnightStartsAtOneOClock) {
    // Santiago skips from 00:00 to 01:00 on 8 September 2024.
    const CalendarContext calendar = calendarIn("America/Santiago");
    const Date oneOClock = utc(2024, 9, 8, 4);  // 01:00 at -03:00
    EXPECT_EQ(calendar.startOfDay(utc(2024, 9, 8, 15)), oneOClock);
    EXPECT_EQ(calendar.hour(oneOClock), 1);
    EXPECT_EQ(calendar.endOfDay(utc(2024, 9, 7, 15)), oneOClock);
    EXPECT_EQ(calendar.addingDays(1, utc(2024, 9, 7, 4)), oneOClock);
    // The next day starts at its own midnight: one day added to 01:00 would keep 01:00.
    EXPECT_EQ(calendar.endOfDay(utc(2024, 9, 8, 15)), utc(2024, 9, 9, 3));
    EXPECT_EQ(calendar.addingDays(1, oneOClock), utc(2024, 9, 9, 4));
    EXPECT_EQ(calendar.dateFromDayKey("2024-09-08"), oneOClock);
    EXPECT_EQ(calendar.days(utc(2024, 9, 7, 12), utc(2024, 9, 9, 12)),
              (std::vector<Date>{utc(2024, 9, 7, 4), oneOClock, utc(2024, 9, 9, 3)}));
}

// Every minute of the two days around a change that runs the date back: each instant's day
// holds it and reads its key, and the earlier day ends at the second midnight for the hour
// it comes back.
TEST(CalendarContext, DateRunningBackKeepsEachInstantInsideItsDay) {
    for (const testing::DateRunsBack& c : testing::kDatesRunningBack) {
        SCOPED_TRACE(c.zone);
        const CalendarContext calendar = calendarIn(c.zone);  // weeks start on Sunday
        const std::vector<DateInterval> earlier{{c.earlierStart(), c.laterMidnight()},
                                                {c.change, c.laterMidnightAgain()}};
        const std::vector<DateInterval> later{{c.laterMidnight(), c.change},
                                              {c.laterMidnightAgain(), c.laterEnd()}};
        for (Date t = c.earlierStart(); t < c.laterEnd(); t = t + 60.0) {
            SCOPED_TRACE(::testing::Message() << std::fixed << t.secondsSince1970());
            const bool early = c.readsEarlierDay(t);
            const DateInterval day =
                early
                    ? DateInterval{c.earlierStart(), t < c.laterMidnight() ? c.laterMidnight()
                                                                           : c.laterMidnightAgain()}
                    : DateInterval{c.laterMidnight(), c.laterEnd()};
            ASSERT_EQ(calendar.dayKey(t), early ? c.earlierKey : c.laterKey);
            ASSERT_EQ(calendar.startOfDay(t), day.start);
            ASSERT_EQ(calendar.endOfDay(t), day.end);
            ASSERT_EQ(calendar.dateInterval(CalendarUnit::day, t), day);
            ASSERT_EQ(calendar.dayIntervals(t), early ? earlier : later);
            // The earlier day is a Saturday: its week ends with it.
            if (early) {
                const auto week = calendar.dateInterval(CalendarUnit::weekOfYear, t);
                ASSERT_TRUE(week);
                ASSERT_LE(week->start, t);
                ASSERT_EQ(week->end, day.end);
            }
        }
    }
}

// Days near the largest changes of offset (a whole day skipped or repeated where a zone moved
// across the date line), and near a date that runs back: each instant's stretches hold it,
// every edge is where its day's key starts or stops being read, and a scan of the days around
// finds that key nowhere else. Days far from any change take a shortcut; these check that the
// shortcut is never taken where it would be wrong.
TEST(CalendarContext, DayStretchesNearWholeDayJumpsReadExactlyTheirDay) {
    struct Case {
        const char* zone;
        Date change;
    };
    const Case cases[] = {
        {"America/Juneau", utc(1867, 10, 18, 12)},    // back a day, onto the American side
        {"Pacific/Apia", utc(2011, 12, 30, 10)},      // 30 December skipped
        {"Pacific/Kwajalein", utc(1993, 8, 20, 12)},  // 21 August skipped
        {"America/St_Johns", utc(2010, 11, 7, 2, 31)}, {"Europe/Berlin", utc(2024, 3, 31, 1)},
    };
    constexpr double kStep = 6 * kHour;
    constexpr double kScanStep = 600.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        const CalendarContext calendar = calendarIn(c.zone);
        for (Date t = c.change - 5 * 24 * kHour; t < c.change + 5 * 24 * kHour; t = t + kStep) {
            SCOPED_TRACE(::testing::Message() << std::fixed << t.secondsSince1970());
            const std::string key = calendar.dayKey(t);
            const std::vector<DateInterval> stretches = calendar.dayIntervals(t);
            ASSERT_FALSE(stretches.empty());
            const auto within = [&stretches](Date instant) {
                return std::any_of(stretches.begin(), stretches.end(), [instant](const auto& s) {
                    return s.start <= instant && instant < s.end;
                });
            };
            ASSERT_TRUE(within(t));
            for (std::size_t i = 0; i < stretches.size(); ++i) {
                const DateInterval& s = stretches[i];
                ASSERT_LT(s.start, s.end);
                ASSERT_TRUE(i == 0 || stretches[i - 1].end < s.start);
                ASSERT_EQ(calendar.dayKey(s.start), key);
                ASSERT_EQ(calendar.dayKey(s.end - 0.001), key);
                ASSERT_NE(calendar.dayKey(s.start - 0.001), key);
                ASSERT_NE(calendar.dayKey(s.end), key);
            }
            for (Date u = stretches.front().start - 2 * 24 * kHour;
                 u < stretches.back().end + 2 * 24 * kHour; u = u + kScanStep) {
                ASSERT_EQ(calendar.dayKey(u) == key, within(u))
                    << std::fixed << u.secondsSince1970();
            }
        }
    }
}

TEST(CalendarContext, KeysFollowTheWeekNumberingYear) {
    struct Case {
        Date date;
        const char* dayKey;
        const char* weekKey;
        const char* monthKey;
        const char* yearKey;
    };
    const Case cases[] = {
        // The week of 29 December 2024 to 4 January 2025 holds 1 January: week 1 of 2025.
        {utc(2024, 12, 31, 12), "2024-12-31", "2025-W01", "2024-12", "2024"},
        {utc(2024, 5, 7, 12), "2024-05-07", "2024-W19", "2024-05", "2024"},
        {utc(2023, 1, 1, 0), "2023-01-01", "2023-W01", "2023-01", "2023"},
        {utc(12345, 6, 7, 12), "12345-06-07", "12345-W23", "12345-06", "12345"},
    };
    const CalendarContext calendar = calendarIn("UTC");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dayKey);
        EXPECT_EQ(calendar.dayKey(c.date), c.dayKey);
        EXPECT_EQ(calendar.weekKey(c.date), c.weekKey);
        EXPECT_EQ(calendar.monthKey(c.date), c.monthKey);
        EXPECT_EQ(calendar.yearKey(c.date), c.yearKey);
    }
}

TEST(CalendarContext, KeysAreInTheCalendarsTimeZone) {
    const Date instant = utc(2024, 5, 7, 15, 30);
    EXPECT_EQ(calendarIn("UTC").dayKey(instant), "2024-05-07");
    EXPECT_EQ(calendarIn("Asia/Tokyo").dayKey(instant), "2024-05-08");
}

TEST(CalendarContext, FirstWeekdayMovesStartOfWeekButNotWeekdayNumbers) {
    const CalendarContext sunday = calendarIn("America/New_York", 1);
    const CalendarContext monday = calendarIn("America/New_York", 2);
    const Date sundayNoon = utc(2024, 5, 12, 16);
    const Date wednesdayNoon = utc(2024, 5, 8, 16);

    EXPECT_EQ(sunday.startOfWeek(sundayNoon), utc(2024, 5, 12, 4));
    EXPECT_EQ(monday.startOfWeek(sundayNoon), utc(2024, 5, 6, 4));
    EXPECT_EQ(sunday.startOfWeek(wednesdayNoon), utc(2024, 5, 5, 4));
    EXPECT_EQ(monday.startOfWeek(wednesdayNoon), utc(2024, 5, 6, 4));
    // A week across the spring change begins at midnight EST.
    EXPECT_EQ(sunday.startOfWeek(utc(2024, 3, 13, 16)), utc(2024, 3, 10, 5));

    EXPECT_EQ(sunday.weekday(sundayNoon), 1);
    EXPECT_EQ(monday.weekday(sundayNoon), 1);
    EXPECT_EQ(monday.weekday(wednesdayNoon), 4);
    EXPECT_EQ(sunday.firstWeekday(), 1);
    EXPECT_EQ(monday.firstWeekday(), 2);
    EXPECT_EQ(monday.minimumDaysInFirstWeek(), 1);
}

TEST(CalendarContext, StartsOfMonthAndYear) {
    const CalendarContext calendar = calendarIn("America/New_York");
    EXPECT_EQ(calendar.startOfMonth(utc(2024, 3, 31, 12)), utc(2024, 3, 1, 5));
    EXPECT_EQ(calendar.startOfYear(utc(2024, 7, 4, 12)), utc(2024, 1, 1, 5));
    // 00:30 UTC on 1 June is still 31 May in New York.
    EXPECT_EQ(calendar.startOfMonth(utc(2024, 6, 1, 0, 30)), utc(2024, 5, 1, 4));
}

TEST(CalendarContext, DateFromDayKey) {
    const CalendarContext calendar = calendarIn("America/New_York");
    const std::optional<Date> may7 = utc(2024, 5, 7, 4);
    const std::optional<Date> none;
    struct Case {
        const char* key;
        std::optional<Date> expected;
    };
    const Case cases[] = {
        {"2024-05-07", may7},
        {"2024-5-7", may7},
        {"2024-05-07-x", may7},  // a piece that is no integer is dropped
        {"2024--05-07", may7},   // empty pieces are dropped
        {"-2024-05-07-", may7},
        {"+2024-+05-07", may7},
        {"x-2024-y-05-07", may7},
        {"2024-02-30", utc(2024, 3, 1, 5)},  // out-of-range values carry
        {"2024-13-01", utc(2025, 1, 1, 5)},
        {"2024-00-00", utc(2023, 11, 30, 5)},
        {"2024-05", none},
        {"2024-05-07-08", none},
        {"", none},
        {"---", none},
        {"2024-05-07 ", none},
        {"2024-05-0x7", none},
        {"2024-05-+", none},
        {"2024-05-7.0", none},
        // Components beyond 32 bits give nothing rather than a wrapped date (2^32 + 2024, ...).
        {"4294969320-05-07", none},
        {"2024-4294967301-07", none},
        {"2024-05-4294967303", none},
        {"2024-05-18446744073709551623", none},  // beyond 64 bits: dropped, two remain
        // Within 32 bits but far beyond any day the calendar can hold.
        {"2147483647-01-01", none},
        {"2024-2147483647-01", none},
        {"2024-01-2147483647", none},
        {"2024-01--2147483648", none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(calendar.dateFromDayKey(c.key), c.expected);
    }
}

TEST(CalendarContext, DayKeyRoundTripsToStartOfDay) {
    const CalendarContext calendar = calendarIn("America/Santiago");
    for (Date date = utc(2023, 12, 25, 3); date < utc(2025, 1, 5); date = date + 7.3 * kHour) {
        SCOPED_TRACE(date.secondsSince1970());
        EXPECT_EQ(calendar.dateFromDayKey(calendar.dayKey(date)), calendar.startOfDay(date));
    }
}

TEST(CalendarContext, DaysFromThrough) {
    const CalendarContext calendar = calendarIn("America/New_York");
    EXPECT_EQ(calendar.days(utc(2024, 5, 7, 13), utc(2024, 5, 7, 23)),
              std::vector<Date>{utc(2024, 5, 7, 4)});
    EXPECT_TRUE(calendar.days(utc(2024, 5, 8, 12), utc(2024, 5, 7, 12)).empty());
    EXPECT_EQ(calendar.days(utc(2024, 3, 9, 23), utc(2024, 3, 11, 5)),
              (std::vector<Date>{utc(2024, 3, 9, 5), utc(2024, 3, 10, 5), utc(2024, 3, 11, 4)}));
}

TEST(CalendarContext, DaysStopAtTwoHundredThousand) {
    const CalendarContext calendar = calendarIn("UTC");
    const Date first = utc(1800, 1, 1);
    const std::vector<Date> days = calendar.days(first, utc(2400, 1, 1));
    ASSERT_EQ(days.size(), CalendarContext::kMaximumDayCount);
    EXPECT_EQ(days.front(), first);
    EXPECT_EQ(days.back(), first + 199'999 * 86'400.0);
}

TEST(CalendarContext, DaysBetweenCountsCalendarDays) {
    const CalendarContext calendar = calendarIn("America/New_York");
    const Date lateEvening = utc(2024, 5, 8, 3, 59);  // 23:59 on 7 May
    const Date earlyMorning = utc(2024, 5, 8, 4, 1);  // 00:01 on 8 May
    EXPECT_EQ(calendar.daysBetween(lateEvening, earlyMorning), 1);
    EXPECT_EQ(calendar.daysBetween(earlyMorning, lateEvening), -1);
    EXPECT_EQ(calendar.daysBetween(utc(2024, 3, 9, 12), utc(2024, 3, 11, 12)), 2);
    EXPECT_EQ(calendar.daysBetween(utc(2024, 1, 1, 12), utc(2025, 1, 1, 12)), 366);
}

TEST(CalendarContext, AddingDaysKeepsTheTimeOfDay) {
    const CalendarContext calendar = calendarIn("America/New_York");
    // 12:00 EST plus one day is 12:00 EDT, 23 hours later.
    EXPECT_EQ(calendar.addingDays(1, utc(2024, 3, 9, 17)), utc(2024, 3, 10, 16));
    EXPECT_EQ(calendar.addingDays(-366, utc(2024, 5, 7, 16)), utc(2023, 5, 7, 16));
    const Date date = utc(2024, 5, 7, 16);
    EXPECT_EQ(calendar.addingDays(std::numeric_limits<std::int64_t>::max(), date), date);
    EXPECT_EQ(calendar.addingDays(2'000'000'000, date), date);
}

TEST(CalendarContext, DaysInMonth) {
    const CalendarContext calendar = calendarIn("America/New_York");
    const std::vector<Date> february = calendar.daysInMonth(utc(2024, 2, 14, 12));
    ASSERT_EQ(february.size(), 29u);
    EXPECT_EQ(february.front(), utc(2024, 2, 1, 5));
    EXPECT_EQ(february.back(), utc(2024, 2, 29, 5));
    const std::vector<Date> march = calendar.daysInMonth(utc(2024, 3, 1, 12));
    ASSERT_EQ(march.size(), 31u);
    EXPECT_EQ(march[10], utc(2024, 3, 11, 4));  // after the change: midnight EDT
}

TEST(CalendarContext, RawOperations) {
    const CalendarContext calendar = calendarIn("America/New_York");
    EXPECT_EQ(calendar.dateByAdding(CalendarUnit::month, 1, utc(2024, 1, 31, 17)),
              utc(2024, 2, 29, 17));
    EXPECT_EQ(calendar.dateByAdding(CalendarUnit::year, 1, utc(2024, 2, 29, 17)),
              utc(2025, 2, 28, 17));
    EXPECT_EQ(calendar.dateByAdding(CalendarUnit::weekOfYear, 1, utc(2024, 3, 5, 17)),
              utc(2024, 3, 12, 16));
    // Hours are exact: across the spring change 01:30 EST plus one hour is 03:30 EDT.
    EXPECT_EQ(calendar.dateByAdding(CalendarUnit::hour, 1, utc(2024, 3, 10, 6, 30)),
              utc(2024, 3, 10, 7, 30));
    EXPECT_EQ(calendar.dateByAdding(CalendarUnit::year, 4'000'000, utc(2024, 1, 1)), std::nullopt);

    // 01:30 happens twice on 3 November; each hour interval holds its own instant.
    EXPECT_EQ(calendar.dateInterval(CalendarUnit::hour, utc(2024, 11, 3, 5, 30)),
              (DateInterval{utc(2024, 11, 3, 5), utc(2024, 11, 3, 6)}));
    EXPECT_EQ(calendar.dateInterval(CalendarUnit::hour, utc(2024, 11, 3, 6, 30)),
              (DateInterval{utc(2024, 11, 3, 6), utc(2024, 11, 3, 7)}));
    EXPECT_EQ(calendar.dateInterval(CalendarUnit::day, utc(2024, 3, 10, 12)),
              (DateInterval{utc(2024, 3, 10, 5), utc(2024, 3, 11, 4)}));
    EXPECT_EQ(calendar.dayIntervals(utc(2024, 3, 10, 12)),
              (std::vector<DateInterval>{{utc(2024, 3, 10, 5), utc(2024, 3, 11, 4)}}));
    EXPECT_EQ(calendar.dateInterval(CalendarUnit::month, utc(2024, 11, 15)),
              (DateInterval{utc(2024, 11, 1, 4), utc(2024, 12, 1, 5)}));
    EXPECT_EQ(calendar.dateInterval(CalendarUnit::weekOfYear, utc(2024, 5, 8, 16)),
              (DateInterval{utc(2024, 5, 5, 4), utc(2024, 5, 12, 4)}));

    const DateComponents expected{2024, 12, 31, 19, 4, 5, 3, 1, 2025};
    EXPECT_EQ(calendar.dateComponents(utc(2025, 1, 1, 0, 4, 5)), expected);
    EXPECT_EQ(calendar.dateFromComponents(2024, 1, 1), utc(2024, 1, 1, 5));

    const std::vector<std::string> names = calendar.weekdaySymbols();
    ASSERT_EQ(names.size(), 7u);
    EXPECT_EQ(names.front(), "Sunday");
    EXPECT_EQ(names.back(), "Saturday");
    const std::vector<std::string> shortNames = calendar.shortWeekdaySymbols();
    ASSERT_EQ(shortNames.size(), 7u);
    EXPECT_EQ(shortNames[1], "Mon");
}

TEST(CalendarContext, DatesBeyondTheCalendarAreLeftAlone) {
    const CalendarContext calendar = calendarIn("UTC");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const double seconds : {nan, std::numeric_limits<double>::infinity(), 1e300, -1e300}) {
        SCOPED_TRACE(seconds);
        const Date date(seconds);
        const auto same = [&](Date result) {
            return std::isnan(seconds) ? std::isnan(result.secondsSince1970()) : result == date;
        };
        EXPECT_TRUE(same(calendar.startOfDay(date)));
        EXPECT_TRUE(same(calendar.startOfWeek(date)));
        EXPECT_TRUE(same(calendar.addingDays(1, date)));
        EXPECT_EQ(calendar.dayKey(date), "0000-00-00");
        EXPECT_EQ(calendar.weekKey(date), "0000-W00");
        EXPECT_EQ(calendar.monthKey(date), "0000-00");
        EXPECT_EQ(calendar.yearKey(date), "0000");
        EXPECT_EQ(calendar.weekday(date), 0);
        EXPECT_EQ(calendar.hour(date), 0);
        EXPECT_EQ(calendar.daysBetween(date, utc(2024, 1, 1)), 0);
        EXPECT_TRUE(calendar.daysInMonth(date).empty());
        EXPECT_EQ(calendar.dateByAdding(CalendarUnit::day, 1, date), std::nullopt);
        EXPECT_EQ(calendar.dateInterval(CalendarUnit::day, date), std::nullopt);
        EXPECT_TRUE(calendar.dayIntervals(date).empty());
    }
    EXPECT_TRUE(calendar.days(Date(nan), utc(2024, 1, 1)).empty());
}

TEST(CalendarContext, CopiesAreIndependentValues) {
    const CalendarContext original = calendarIn("America/New_York", 1);
    CalendarContext copy = original;
    EXPECT_EQ(copy, original);
    EXPECT_EQ(std::hash<CalendarContext>{}(copy), std::hash<CalendarContext>{}(original));

    const CalendarContext tokyo = calendarIn("Asia/Tokyo", 1);
    copy.setCalendar(*tokyo.calendar());
    EXPECT_EQ(copy.timeZoneID(), "Asia/Tokyo");
    EXPECT_EQ(original.timeZoneID(), "America/New_York");
    EXPECT_EQ(copy, tokyo);
    EXPECT_NE(copy, original);

    EXPECT_NE(calendarIn("America/New_York", 2), original);
    EXPECT_EQ(calendarIn("America/New_York", 1), original);
    EXPECT_EQ(CalendarContext(*original.calendar()), original);
}

TEST(CalendarContext, RefusesFirstWeekdayOutsideTheWeek) {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone("UTC"));
    EXPECT_THROW(CalendarContext(*zone, 0), LexmoorError);
    EXPECT_THROW(CalendarContext(*zone, 8), LexmoorError);
}

TEST(CalendarContext, CurrentTimeZoneRereadsTheHostZone) {
    HostTimeZone host;
    const Date nearMidnightInTokyo = utc(2024, 5, 7, 15, 30);  // 00:30 on 8 May in Tokyo

    host.set("UTC");
    const CalendarContext before = CalendarContext::current(1);
    EXPECT_EQ(before.timeZoneID(), "UTC");
    EXPECT_EQ(before.dayKey(nearMidnightInTokyo), "2024-05-07");

    host.set("Asia/Tokyo");
    const CalendarContext after = CalendarContext::current(1);
    EXPECT_EQ(after.timeZoneID(), "Asia/Tokyo");
    EXPECT_EQ(after.dayKey(nearMidnightInTokyo), "2024-05-08");
    // ICU's own default follows, for any code that asks it.
    std::unique_ptr<icu::TimeZone> icuDefault(icu::TimeZone::createDefault());
    icu::UnicodeString id;
    EXPECT_TRUE(icuDefault->getID(id) == icu::UnicodeString("Asia/Tokyo"));
}

TEST(ConcurrencyCalendarContext, ThreadsUseTheirOwnCopies) {
    const CalendarContext shared = calendarIn("America/New_York", 2);
    std::vector<Date> dates;
    std::vector<std::string> expectedKeys;
    for (Date date = utc(2024, 1, 1, 3); date < utc(2025, 1, 1); date = date + 11.0 * kHour) {
        dates.push_back(date);
        expectedKeys.push_back(shared.dayKey(date) + shared.weekKey(date));
    }
    const auto work = [&](std::vector<std::string>& keys) {
        const CalendarContext own = shared;  // copied while the other thread copies too
        for (const Date date : dates) {
            keys.push_back(own.dayKey(own.endOfDay(date) - 1.0) + own.weekKey(date));
        }
    };
    std::vector<std::string> first;
    std::vector<std::string> second;
    std::thread a(work, std::ref(first));
    std::thread b(work, std::ref(second));
    a.join();
    b.join();
    EXPECT_EQ(first, expectedKeys);
    EXPECT_EQ(second, expectedKeys);
}

}  // namespace
}  // namespace lexmoor
