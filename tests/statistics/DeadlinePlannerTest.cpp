#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "model/CalendarContext.h"
#include "model/CalendarTestSupport.h"
#include "model/Project.h"
#include "statistics/DeadlinePlan.h"
#include "statistics/DeadlinePlanner.h"

namespace lexmoor {

void PrintTo(const DeadlinePlan& plan, std::ostream* out) {
    *out << "{target " << plan.targetWords << ", current " << plan.currentWords << ", remaining "
         << plan.wordsRemaining << ", calendar days " << plan.calendarDaysRemaining
         << ", writing days " << plan.writingDaysRemaining << ", per day "
         << plan.requiredWordsPerDay << ", per calendar day " << plan.requiredWordsPerCalendarDay
         << ", pace " << plan.currentPace << ", projected " << plan.projectedWordsByDeadline
         << ", completion ";
    if (plan.projectedCompletionDate) {
        *out << std::fixed << plan.projectedCompletionDate->secondsSince1970();
    } else {
        *out << "none";
    }
    *out << ", ahead " << plan.wordsAheadOrBehind << " words " << plan.daysAheadOrBehind
         << " days, " << rawValue(plan.status) << "}";
}

namespace {

using testing::calendarIn;
using testing::utc;
using Status = DeadlinePlan::Status;
using Weekdays = std::set<std::int64_t>;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
const Weekdays kMondayToFriday{2, 3, 4, 5, 6};

// All in New York, where clocks go forward on 10 March 2024. Today is Monday 5 February,
// 40 days after the start day and 60 before the deadline's day.
const Date kNow = utc(2024, 2, 5, 20, 30);                 // 15:30 EST
const Date kStarted = utc(2023, 12, 27, 14, 0);            // 09:00 EST
const Date kDeadline = utc(2024, 4, 5, 21, 0);             // 17:00 EDT
const Date kInSeventyFiveDays = utc(2024, 4, 20, 19, 30);  // 15:30 EDT

class DeadlinePlannerTest : public ::testing::Test {
  protected:
    static Project project() {
        return Project{.id = "p",
                       .title = "Novel",
                       .targetWordCount = 50'000,
                       .startingWordCount = 12'000,  // plays no part
                       .currentWordCount = 20'000,
                       .deadline = kDeadline,
                       .createdAt = utc(2023, 11, 1),
                       .startedAt = kStarted};
    }

    // The plan of project() at kNow with a pace of 400 and no schedule.
    static DeadlinePlan workedExample() {
        return DeadlinePlan{.projectID = "p",
                            .targetWords = 50'000,
                            .currentWords = 20'000,
                            .wordsRemaining = 30'000,
                            .deadline = kDeadline,
                            .calendarDaysRemaining = 60,
                            .writingDaysRemaining = 61,
                            .requiredWordsPerDay = 30'000.0 / 61,
                            .requiredWordsPerCalendarDay = 30'000.0 / 61,
                            .currentPace = 400,
                            .projectedWordsByDeadline = 44'400,
                            .projectedCompletionDate = kInSeventyFiveDays,
                            .wordsAheadOrBehind = 0,
                            .daysAheadOrBehind = 0,
                            .status = Status::behind};
    }

    std::optional<DeadlinePlan> plan(const Project& project, double pace,
                                     const Weekdays& weekdays = {}, Date now = kNow) const {
        return DeadlinePlanner::plan(project, pace, weekdays, calendar_, now);
    }

    CalendarContext calendar_ = calendarIn("America/New_York");
};

TEST_F(DeadlinePlannerTest, WorkedExampleAcrossADaylightSavingChange) {
    EXPECT_EQ(plan(project(), 400), workedExample());
    // Seventy-five calendar days keep the local time, one hour short of 75 × 86,400 s.
    EXPECT_EQ(kInSeventyFiveDays - kNow, 75 * 86'400.0 - 3'600);
}

TEST_F(DeadlinePlannerTest, WorkedExampleWritingMondayToFriday) {
    DeadlinePlan expected = workedExample();
    expected.writingDaysRemaining = 45;
    expected.requiredWordsPerDay = 30'000.0 / 45;
    expected.projectedWordsByDeadline = 38'000;
    EXPECT_EQ(plan(project(), 400, kMondayToFriday), expected);
}

TEST_F(DeadlinePlannerTest, NoPlanWithoutAPositiveTargetOrADeadline) {
    struct Case {
        const char* name;
        std::optional<std::int64_t> target;
        std::optional<Date> deadline;
    };
    const Case cases[] = {
        {"no target", std::nullopt, kDeadline}, {"target 0", 0, kDeadline},
        {"negative target", -5, kDeadline},     {"smallest target", kMin, kDeadline},
        {"no deadline", 50'000, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project p = project();
        p.targetWordCount = c.target;
        p.deadline = c.deadline;
        EXPECT_EQ(plan(p, 400), std::nullopt);
    }
}

TEST_F(DeadlinePlannerTest, Plans) {
    struct Case {
        const char* name;
        std::function<void(Project&)> changeProject;
        double pace;
        Weekdays weekdays;
        Date now;
        std::function<void(DeadlinePlan&)> changeExpected;
    };
    const auto noChange = [](Project&) {};
    const Case cases[] = {
        {"target reached",
         [](Project& p) { p.currentWordCount = 50'000; },
         400,
         {},
         kNow,
         [](DeadlinePlan& e) {
             e.currentWords = 50'000;
             e.wordsRemaining = 0;
             e.requiredWordsPerDay = 0;
             e.requiredWordsPerCalendarDay = 0;
             e.projectedWordsByDeadline = 74'400;
             e.projectedCompletionDate = kNow;
             e.wordsAheadOrBehind = 30'000;
             e.daysAheadOrBehind = 75;
             e.status = Status::complete;
         }},
        {"target passed after the deadline, without pace",
         [](Project& p) { p.currentWordCount = 60'000; },
         0,
         {},
         utc(2024, 4, 8, 14, 0),
         [](DeadlinePlan& e) {
             e.currentWords = 60'000;
             e.wordsRemaining = 0;
             e.calendarDaysRemaining = 0;
             e.writingDaysRemaining = 0;
             e.requiredWordsPerDay = 0;
             e.requiredWordsPerCalendarDay = 0;
             e.currentPace = 0;
             e.projectedWordsByDeadline = 60'000;
             e.projectedCompletionDate = utc(2024, 4, 8, 14, 0);
             e.wordsAheadOrBehind = 10'000;  // elapsed capped: the whole target is expected
             e.daysAheadOrBehind = 0;
             e.status = Status::complete;
         }},
        {"deadline today",
         noChange,
         400,
         {},
         utc(2024, 4, 5, 13, 0),
         [](DeadlinePlan& e) {
             e.calendarDaysRemaining = 0;
             e.writingDaysRemaining = 1;
             e.requiredWordsPerDay = 30'000;
             e.requiredWordsPerCalendarDay = 30'000;
             e.projectedWordsByDeadline = 20'400;
             e.projectedCompletionDate = utc(2024, 6, 19, 13, 0);
             e.wordsAheadOrBehind = -30'000;
             e.daysAheadOrBehind = -75;
         }},
        {"deadline today, no scheduled weekday left",
         noChange,
         400,
         {1},
         utc(2024, 4, 5, 13, 0),
         [](DeadlinePlan& e) {
             e.calendarDaysRemaining = 0;
             e.writingDaysRemaining = 1;
             e.requiredWordsPerDay = 30'000;
             e.requiredWordsPerCalendarDay = 30'000;
             e.projectedWordsByDeadline = 20'400;
             e.projectedCompletionDate = utc(2024, 6, 19, 13, 0);
             e.wordsAheadOrBehind = -30'000;
             e.daysAheadOrBehind = -75;
         }},
        {"deadline yesterday, no schedule",
         noChange,
         400,
         {},
         utc(2024, 4, 6, 13, 0),
         [](DeadlinePlan& e) {
             e.calendarDaysRemaining = 0;
             e.writingDaysRemaining = 0;
             e.requiredWordsPerDay = 30'000;
             e.requiredWordsPerCalendarDay = 30'000;
             e.projectedWordsByDeadline = 20'000;
             e.projectedCompletionDate = utc(2024, 6, 20, 13, 0);
             e.wordsAheadOrBehind = -30'000;
             e.daysAheadOrBehind = -75;
             e.status = Status::overdue;
         }},
        {"deadline yesterday, with a schedule", noChange, 0, kMondayToFriday,
         utc(2024, 4, 6, 13, 0),
         [](DeadlinePlan& e) {
             e.calendarDaysRemaining = 0;
             e.writingDaysRemaining = 1;
             e.requiredWordsPerDay = 30'000;
             e.requiredWordsPerCalendarDay = 30'000;
             e.currentPace = 0;
             e.projectedWordsByDeadline = 20'000;
             e.projectedCompletionDate = std::nullopt;
             e.wordsAheadOrBehind = -30'000;
             e.status = Status::overdue;  // before the pace is looked at
         }},
        {"pace 0",
         noChange,
         0,
         {},
         kNow,
         [](DeadlinePlan& e) {
             e.currentPace = 0;
             e.projectedWordsByDeadline = 20'000;
             e.projectedCompletionDate = std::nullopt;
             e.status = Status::noPace;
         }},
        {"negative pace projects less",
         noChange,
         -100,
         {},
         kNow,
         [](DeadlinePlan& e) {
             e.currentPace = -100;
             e.projectedWordsByDeadline = 13'900;
             e.projectedCompletionDate = std::nullopt;
             e.status = Status::noPace;
         }},
        {"projection exactly at the target",
         [](Project& p) { p.currentWordCount = 25'600; },
         400,
         {},
         kNow,
         [](DeadlinePlan& e) {
             e.currentWords = 25'600;
             e.wordsRemaining = 24'400;
             e.requiredWordsPerDay = 400;
             e.requiredWordsPerCalendarDay = 400;
             e.projectedWordsByDeadline = 50'000;
             e.projectedCompletionDate = utc(2024, 4, 6, 19, 30);
             e.wordsAheadOrBehind = 5'600;
             e.daysAheadOrBehind = 14;
             e.status = Status::onTrack;
         }},
        {"projection one word short",
         [](Project& p) { p.currentWordCount = 25'599; },
         400,
         {},
         kNow,
         [](DeadlinePlan& e) {
             e.currentWords = 25'599;
             e.wordsRemaining = 24'401;
             e.requiredWordsPerDay = 24'401.0 / 61;
             e.requiredWordsPerCalendarDay = 24'401.0 / 61;
             e.projectedWordsByDeadline = 49'999;
             e.projectedCompletionDate = utc(2024, 4, 7, 19, 30);
             e.wordsAheadOrBehind = 5'599;
             e.daysAheadOrBehind = 14;
         }},
        {"today before the start day",
         [](Project& p) { p.startedAt = utc(2024, 2, 10, 15); },
         400,
         {},
         kNow,
         [](DeadlinePlan& e) {
             e.wordsAheadOrBehind = 20'000;  // nothing expected yet
             e.daysAheadOrBehind = 50;
         }},
        {"creation date when not started",
         [](Project& p) {
             p.startedAt = std::nullopt;
             p.createdAt = utc(2024, 1, 26, 15);
         },
         400,
         {},
         kNow,
         [](DeadlinePlan& e) {
             e.wordsAheadOrBehind = 20'000 - 7'143;  // 10 of 70 days: 7,142.86 expected
             e.daysAheadOrBehind = 32;
         }},
        {"start day after the deadline's day",
         [](Project& p) { p.startedAt = utc(2024, 4, 10, 15); },
         400,
         {},
         kNow,
         [](DeadlinePlan& e) {
             e.wordsAheadOrBehind = 20'000;
             e.daysAheadOrBehind = 50;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project p = project();
        c.changeProject(p);
        DeadlinePlan expected = workedExample();
        c.changeExpected(expected);
        EXPECT_EQ(plan(p, c.pace, c.weekdays, c.now), expected);
    }
}

TEST_F(DeadlinePlannerTest, RoundsHalvesAwayFromZero) {
    // 1,000 words ahead at 400 a day is 2.5 days: 3, where ties-to-even would give 2.
    Project ahead = project();
    ahead.currentWordCount = 21'000;
    EXPECT_EQ(plan(ahead, 400)->daysAheadOrBehind, 3);
    Project behind = project();
    behind.currentWordCount = 19'000;
    EXPECT_EQ(plan(behind, 400)->daysAheadOrBehind, -3);

    // Day 1 of 2 toward a target of 5: 2.5 words expected, rounded to 3.
    Project small = project();
    small.targetWordCount = 5;
    small.currentWordCount = 0;
    small.startedAt = utc(2024, 2, 4, 15);
    small.deadline = utc(2024, 2, 6, 15);
    EXPECT_EQ(plan(small, 1)->wordsAheadOrBehind, -3);
    // 0.5 words a day over two days projects 1; over three, 1.5 gives 2.
    EXPECT_EQ(plan(small, 0.5)->projectedWordsByDeadline, 1);
    small.deadline = utc(2024, 2, 7, 15);
    EXPECT_EQ(plan(small, 0.5)->projectedWordsByDeadline, 2);
}

TEST_F(DeadlinePlannerTest, PacesThatAreNotFiniteCountAsZero) {
    for (const double pace :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(pace);
        const auto result = plan(project(), pace);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->currentPace, 0.0);
        EXPECT_EQ(result->projectedWordsByDeadline, 20'000);
        EXPECT_EQ(result->projectedCompletionDate, std::nullopt);
        EXPECT_EQ(result->daysAheadOrBehind, 0);
        EXPECT_EQ(result->status, Status::noPace);
    }
}

// The sanitizer build runs these: every double made an integer here would otherwise be out
// of range.
TEST_F(DeadlinePlannerTest, ExtremePacesAndCountsSaturate) {
    const auto tiny = plan(project(), 1e-300);
    ASSERT_TRUE(tiny.has_value());
    EXPECT_EQ(tiny->currentPace, 1e-300);
    EXPECT_EQ(tiny->projectedWordsByDeadline, 20'000);
    // 3e304 days away: beyond the calendar, so no date (not now).
    EXPECT_EQ(tiny->projectedCompletionDate, std::nullopt);
    EXPECT_EQ(tiny->status, Status::behind);

    Project oneAhead = project();
    oneAhead.currentWordCount = 20'001;
    EXPECT_EQ(plan(oneAhead, 1e-300)->daysAheadOrBehind, kMax);
    EXPECT_EQ(plan(oneAhead, std::numeric_limits<double>::denorm_min())->daysAheadOrBehind, kMax);
    oneAhead.currentWordCount = 19'999;
    EXPECT_EQ(plan(oneAhead, 1e-300)->daysAheadOrBehind, kMin);

    const auto huge = plan(project(), 1e300);
    EXPECT_EQ(huge->projectedWordsByDeadline, kMax);
    EXPECT_EQ(huge->projectedCompletionDate, utc(2024, 2, 6, 20, 30));
    EXPECT_EQ(huge->status, Status::onTrack);
    EXPECT_EQ(plan(project(), -1e300)->projectedWordsByDeadline, kMin + 20'000);

    Project extreme = project();
    extreme.targetWordCount = kMax;
    extreme.currentWordCount = kMin;
    const auto far = plan(extreme, 400);
    ASSERT_TRUE(far.has_value());
    EXPECT_EQ(far->wordsRemaining, kMax);
    EXPECT_EQ(far->wordsAheadOrBehind, kMin);
    EXPECT_EQ(far->projectedWordsByDeadline, kMin + 24'400);
    EXPECT_EQ(far->status, Status::behind);
}

TEST_F(DeadlinePlannerTest, ADayCountBeyondThirtyTwoBitsIsNotCutShort) {
    // 2^32 + 1 days: cut to ICU's 32-bit amount it would read as 1 day.
    const double pace = 30'000.0 / (4'294'967'296.0 + 0.5);
    ASSERT_EQ(std::ceil(30'000.0 / pace), 4'294'967'297.0);
    EXPECT_EQ(plan(project(), pace)->projectedCompletionDate, std::nullopt);
    // Within 32 bits but millions of years away: also beyond the calendar.
    EXPECT_EQ(plan(project(), 30'000.0 / 2e9)->projectedCompletionDate, std::nullopt);
}

TEST_F(DeadlinePlannerTest, NonFiniteInstantsGiveAPlan) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Project p = project();
    p.deadline = Date(nan);
    ASSERT_TRUE(plan(p, 400).has_value());
    EXPECT_EQ(plan(p, 400)->writingDaysRemaining, 0);
    EXPECT_TRUE(plan(project(), 400, kMondayToFriday, Date(nan)).has_value());
}

TEST(DeadlinePlanStatus, RawValuesDisplayNamesAndOnTrack) {
    struct Case {
        Status status;
        const char* raw;
        const char* display;
        bool onTrack;
    };
    const Case cases[] = {
        {Status::complete, "complete", "Complete", true},
        {Status::overdue, "overdue", "Overdue", false},
        {Status::onTrack, "onTrack", "On track", true},
        {Status::behind, "behind", "Behind", false},
        {Status::noPace, "noPace", "No pace yet", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(rawValue(c.status), c.raw);
        EXPECT_EQ(displayName(c.status), c.display);
        EXPECT_EQ(enumFromRaw<Status>(c.raw), c.status);
        EXPECT_EQ(DeadlinePlan{.status = c.status}.isOnTrack(), c.onTrack);
    }
    EXPECT_EQ(enumFromRaw<Status>("On track"), std::nullopt);
    EXPECT_EQ(enumFromRaw<Status>("ontrack"), std::nullopt);
}

}  // namespace
}  // namespace lexmoor
