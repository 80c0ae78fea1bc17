#include "analytics/GoalPeriodCalendar.h"

#include <gtest/gtest.h>

#include <limits>

#include "analytics/DateLabelFormatter.h"
#include "model/CalendarTestSupport.h"

namespace lexmoor {
namespace {

using testing::calendarIn;
using testing::utc;

TEST(GoalPeriodCalendar, PeriodsStepByCalendarComponents) {
    const CalendarContext calendar = calendarIn("America/New_York", 2);
    // Wednesday 12 March 2025, 12:00 EDT, three days after the clocks went forward.
    const Date now = utc(2025, 3, 12, 16);
    const Date dayStart = utc(2025, 3, 12, 4);
    const Date weekStart = utc(2025, 3, 10, 4);
    const Date monthStart = utc(2025, 3, 1, 5);

    using GoalPeriodCalendar::endOfPeriod;
    using GoalPeriodCalendar::floorToPeriod;
    using GoalPeriodCalendar::startOfCurrentPeriod;
    EXPECT_EQ(startOfCurrentPeriod(calendar, GoalPeriod::daily, now), dayStart);
    EXPECT_EQ(startOfCurrentPeriod(calendar, GoalPeriod::weekly, now), weekStart);
    EXPECT_EQ(startOfCurrentPeriod(calendar, GoalPeriod::monthly, now), monthStart);
    EXPECT_EQ(startOfCurrentPeriod(calendar, GoalPeriod::project, now), now);
    EXPECT_EQ(startOfCurrentPeriod(calendar, GoalPeriod::deadline, now), now);

    EXPECT_EQ(floorToPeriod(calendar, GoalPeriod::weekly, now), weekStart);
    EXPECT_EQ(floorToPeriod(calendar, GoalPeriod::monthly, now), monthStart);
    for (const GoalPeriod period : {GoalPeriod::daily, GoalPeriod::project, GoalPeriod::deadline}) {
        EXPECT_EQ(floorToPeriod(calendar, period, now), dayStart);
    }

    // The day of the change has 23 hours; February's month 28 days; a 31-day month.
    const Date changeDay = utc(2025, 3, 9, 5);
    EXPECT_EQ(endOfPeriod(calendar, GoalPeriod::daily, changeDay), utc(2025, 3, 10, 4));
    EXPECT_EQ(endOfPeriod(calendar, GoalPeriod::weekly, utc(2025, 3, 3, 5)), weekStart);
    EXPECT_EQ(endOfPeriod(calendar, GoalPeriod::monthly, utc(2025, 2, 1, 5)), monthStart);
    EXPECT_EQ(endOfPeriod(calendar, GoalPeriod::monthly, monthStart), utc(2025, 4, 1, 4));
    EXPECT_EQ(endOfPeriod(calendar, GoalPeriod::project, now), now);
    EXPECT_EQ(endOfPeriod(calendar, GoalPeriod::deadline, now), now);
}

TEST(DateLabelFormatter, EnglishNamesInTheCalendarsZone) {
    // 1 March 2025 03:00 UTC is still 28 February in New York.
    const Date date = utc(2025, 3, 1, 3);
    EXPECT_EQ(DateLabelFormatter::format(calendarIn("America/New_York"), date, "MMMM yyyy"),
              "February 2025");
    EXPECT_EQ(DateLabelFormatter::format(calendarIn("Europe/Berlin"), date, "MMMM yyyy"),
              "March 2025");
    const DateLabelFormatter formatter(calendarIn("Asia/Tokyo"), "MMM d");
    EXPECT_EQ(formatter.format(date), "Mar 1");
    EXPECT_EQ(formatter.format(utc(2024, 12, 31, 16)), "Jan 1");
    EXPECT_EQ(formatter.format(Date(std::numeric_limits<double>::infinity())), "");
}

}  // namespace
}  // namespace lexmoor
