#include "statistics/WallClock.h"

#include <gtest/gtest.h>
#include <unicode/calendar.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "model/CalendarTestSupport.h"
#include "statistics/HourPieces.h"

namespace lexmoor {
namespace {

using testing::calendarIn;
using testing::utc;

using Pieces = std::vector<std::pair<int, double>>;

// The hour cutting done with one calendar call per piece: what the clock must repeat.
Pieces calendarPieces(const CalendarContext& calendar, Date from, Date to) {
    Pieces pieces;
    Date cursor = from;
    for (std::size_t count = 0; cursor < to && count < HourPieces::kMaximumPieceCount; ++count) {
        const auto interval = calendar.dateInterval(CalendarUnit::hour, cursor);
        const Date nextHour = interval ? interval->end : to;
        const Date pieceEnd = nextHour > cursor ? std::min(nextHour, to) : to;
        pieces.emplace_back(calendar.hour(cursor), pieceEnd - cursor);
        cursor = pieceEnd;
    }
    return pieces;
}

Pieces clockPieces(const HourPieces& cutter, Date from, Date to) {
    Pieces pieces;
    cutter.cut(from, to, [&](int hour, double seconds) { pieces.emplace_back(hour, seconds); });
    return pieces;
}

struct ZoneCase {
    const char* zone;
    Date around;  // an instant near a change of offset, or any instant without one
};

class WallClockTest : public ::testing::TestWithParam<ZoneCase> {};

// Random spans and instants near the change and across the two years around it: every hour,
// weekday and piece equals the calendar's, to the last bit.
TEST_P(WallClockTest, AnswersAsTheCalendarDoes) {
    const CalendarContext calendar = calendarIn(GetParam().zone);
    const HourPieces cutter(calendar);
    const WallClock& clock = cutter.clock();
    const double around = GetParam().around.secondsSince1970();
    std::mt19937_64 random(20240331);
    std::uniform_real_distribution<double> nearby(-3 * 86'400.0, 3 * 86'400.0);
    std::uniform_real_distribution<double> wide(-366 * 86'400.0, 366 * 86'400.0);
    std::uniform_real_distribution<double> length(0, 2 * 86'400.0);
    std::uniform_int_distribution<int> kind(0, 3);
    for (int i = 0; i < 1'500; ++i) {
        double start = i % 2 == 0 ? around + nearby(random) : around + wide(random);
        switch (kind(random)) {
            case 0:  // whole seconds
                start = std::floor(start);
                break;
            case 1:  // on a quarter hour
                start = std::floor(start / 900) * 900;
                break;
            case 2:  // just below a whole second
                start = std::nextafter(std::floor(start), -1.0e300);
                break;
            default:  // any fraction
                break;
        }
        const Date from(start);
        const Date to(start + (i % 7 == 0 ? std::floor(length(random)) : length(random)));
        SCOPED_TRACE(::testing::Message() << std::fixed << "from " << start);
        ASSERT_EQ(clock.hour(from), calendar.hour(from));
        ASSERT_EQ(clock.weekday(from), calendar.weekday(from));
        ASSERT_EQ(clockPieces(cutter, from, to), calendarPieces(calendar, from, to));
    }
    // The exact instants of the changes of offset nearby, and the milliseconds around them.
    for (double second = std::floor(around) - 2 * 86'400; second < around + 2 * 86'400;
         second += 900) {
        for (const double delta : {-0.001, -0.0000001, 0.0, 0.0000001, 0.001}) {
            const Date from(second + delta);
            ASSERT_EQ(clock.hour(from), calendar.hour(from));
            ASSERT_EQ(clock.weekday(from), calendar.weekday(from));
            ASSERT_EQ(clockPieces(cutter, from, from + 5'400),
                      calendarPieces(calendar, from, from + 5'400));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Zones, WallClockTest,
    ::testing::Values(
        ZoneCase{"Europe/Berlin", utc(2024, 3, 31, 1)},
        ZoneCase{"Europe/Berlin", utc(2024, 10, 27, 1)}, ZoneCase{"Asia/Kolkata", utc(2024, 6, 1)},
        ZoneCase{"Australia/Lord_Howe", utc(2024, 4, 6, 15)},
        ZoneCase{"Australia/Lord_Howe", utc(2024, 10, 5, 15, 30)},
        ZoneCase{"America/St_Johns", utc(2024, 3, 10, 5, 30)},
        ZoneCase{"America/St_Johns", utc(2024, 11, 3, 4, 30)},
        // Clocks back over midnight: the date runs back for an hour (for two at Casey).
        ZoneCase{"America/St_Johns", utc(2010, 11, 7, 2, 31)},
        ZoneCase{"Antarctica/Casey", utc(2010, 3, 4, 15)},
        ZoneCase{"Pacific/Apia", utc(2011, 12, 30, 10)}, ZoneCase{"UTC", utc(2024, 2, 29)},
        // Far from the present: the zone's last rule, and old local mean time.
        ZoneCase{"America/New_York", utc(2150, 3, 14, 7)},
        ZoneCase{"Europe/Amsterdam", utc(1900, 1, 1)}, ZoneCase{"Europe/Berlin", utc(1700, 1, 1)}),
    [](const ::testing::TestParamInfo<ZoneCase>& info) {
        std::string name = info.param.zone;
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name + "_" + std::to_string(info.index);
    });

// Calendars the arithmetic does not stand for answer through the calendar, unchanged.
TEST(WallClock, OtherCalendarsAndOddInstantsAnswerAsTheCalendarDoes) {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone("Europe/Berlin"));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> buddhist(icu::Calendar::createInstance(
        zone->clone(), icu::Locale("en_US@calendar=buddhist"), status));
    ASSERT_TRUE(U_SUCCESS(status));
    const CalendarContext calendars[] = {CalendarContext(*buddhist), calendarIn("Europe/Berlin")};
    for (const CalendarContext& calendar : calendars) {
        const HourPieces cutter(calendar);
        for (const double seconds :
             {utc(2024, 3, 31, 0, 59, 59).secondsSince1970() + 0.5, 1.0e14, -1.0e14, 1.0e15,
              std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
            SCOPED_TRACE(seconds);
            const Date from(seconds);
            EXPECT_EQ(cutter.clock().hour(from), calendar.hour(from));
            EXPECT_EQ(cutter.clock().weekday(from), calendar.weekday(from));
            EXPECT_EQ(clockPieces(cutter, from, from + 7'300),
                      calendarPieces(calendar, from, from + 7'300));
        }
    }
}

}  // namespace
}  // namespace lexmoor
