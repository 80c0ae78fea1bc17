#include <gtest/gtest.h>

#include <cstdint>

#include "RecordChecks.h"
#include "model/DailyAggregate.h"

namespace lexmoor {
namespace {

using records::RecordJson;

DailyAggregate busyDay() {
    return DailyAggregate{
        .dayKey = "2024-03-09",
        .date = Date(1709942400),
        .wordsAdded = 1800,
        .wordsRemoved = 350,
        .netWords = 1450,
        .activeSeconds = 5400.5,
        .focusSeconds = 7200.25,
        .sessionCount = 3,
        .projectCount = 2,
        .firstSessionAt = Date(1709971200),
        .lastSessionAt = Date(1710000000),
    };
}

records::JsonShape<DailyAggregate> shape() {
    return {
        .full = busyDay(),
        .minimal = DailyAggregate{.dayKey = "2024-03-10", .date = Date(1710028800)},
        .required = {"dayKey", "date", "wordsAdded", "wordsRemoved", "netWords", "activeSeconds",
                     "focusSeconds", "sessionCount", "projectCount"},
        .optional = {"firstSessionAt", "lastSessionAt"},
        .int64s = {"wordsAdded", "wordsRemoved", "netWords", "sessionCount", "projectCount"},
    };
}

INSTANTIATE_TEST_SUITE_P(DailyAggregate, RecordJson,
                         ::testing::ValuesIn(records::jsonCases(shape())), records::jsonCaseName);

TEST(DailyAggregate, IsWritingDay) {
    struct Case {
        std::int64_t sessionCount;
        std::int64_t netWords;
        double activeSeconds;
        bool expected;
    };
    const Case cases[] = {
        {1, 0, 0, false},     // sessions without words or active time
        {1, -40, 0, true},    // a day of cutting counts
        {0, 500, 60, false},  // no sessions, whatever the other figures say
        {2, 0, 0.5, true},   {-1, 10, 10, false}, {3, 0, -0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.sessionCount << " / " << c.netWords << " / " << c.activeSeconds);
        DailyAggregate day = busyDay();
        day.sessionCount = c.sessionCount;
        day.netWords = c.netWords;
        day.activeSeconds = c.activeSeconds;
        EXPECT_EQ(day.isWritingDay(), c.expected);
    }
}

TEST(DailyAggregate, IdentityIsTheDayKey) {
    DailyAggregate rebuilt = busyDay();
    rebuilt.netWords = 1449;
    EXPECT_EQ(rebuilt.id(), busyDay().id());
    EXPECT_EQ(busyDay().id(), "2024-03-09");
    EXPECT_NE(rebuilt, busyDay());
}

TEST(DailyAggregate, EqualityCoversEveryField) {
    DailyAggregate negativeZero = busyDay();
    negativeZero.focusSeconds = -0.0;
    DailyAggregate positiveZero = busyDay();
    positiveZero.focusSeconds = 0.0;
    EXPECT_EQ(negativeZero, positiveZero);

    records::expectEachFieldChangeBreaksEquality<DailyAggregate>(
        busyDay(), records::fieldNames(shape()),
        {
            {"dayKey", [](auto& d) { d.dayKey = "2024-03-10"; }},
            {"date", [](auto& d) { d.date = d.date + 3600; }},
            {"wordsAdded", [](auto& d) { d.wordsAdded = 1801; }},
            {"wordsRemoved", [](auto& d) { d.wordsRemoved = 351; }},
            {"netWords", [](auto& d) { d.netWords = -1450; }},
            {"activeSeconds", [](auto& d) { d.activeSeconds = 5400.75; }},
            {"focusSeconds", [](auto& d) { d.focusSeconds = 0; }},
            {"sessionCount", [](auto& d) { d.sessionCount = 4; }},
            {"projectCount", [](auto& d) { d.projectCount = 1; }},
            {"firstSessionAt", [](auto& d) { d.firstSessionAt.reset(); }},
            {"lastSessionAt", [](auto& d) { d.lastSessionAt = Date(1710000001); }},
        });
}

}  // namespace
}  // namespace lexmoor
