#include <gtest/gtest.h>

#include <set>
#include <string>

#include "RecordTesting.h"
#include "model/Uuid.h"
#include "model/WritingSchedule.h"

namespace lexmoor {
namespace {

using test::FieldChange;
using test::JsonCase;

WritingSchedule mondayPlan() {
    // A target of 0 is a target, distinct from none.
    return WritingSchedule{"0B0F1E67-6B2A-4A0C-9C55-2E0F5B2B7A11", 2, false, 45, 0};
}

class WritingScheduleJson : public test::JsonCaseTest<WritingSchedule> {};

TEST_P(WritingScheduleJson, ReadsTheEditedObject) {
    check(mondayPlan());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WritingScheduleJson,
    WritingScheduleJson::cases(test::joinCases<WritingSchedule>({
        {test::roundTrip<WritingSchedule>(), test::unknownKeyIgnored<WritingSchedule>()},
        test::optionalKey<WritingSchedule>("targetMinutes",
                                           [](WritingSchedule& s) { s.targetMinutes.reset(); }),
        test::optionalKey<WritingSchedule>("targetWords",
                                           [](WritingSchedule& s) { s.targetWords.reset(); }),
        test::requiredKey<WritingSchedule>("id"),
        test::requiredKey<WritingSchedule>("weekday"),
        test::requiredKey<WritingSchedule>("enabled"),
        {
            test::rejectedValue<WritingSchedule>("fractionalWeekday", "weekday", 2.5),
            test::rejectedValue<WritingSchedule>("weekdayAsText", "weekday", "2"),
            test::rejectedValue<WritingSchedule>("enabledAsNumber", "enabled", 1),
            test::rejectedValue<WritingSchedule>("numericId", "id", 7),
            test::rejectedValue<WritingSchedule>("targetWordsAsText", "targetWords", "500"),
            test::rejectedValue<WritingSchedule>("targetMinutesBeyondInt64", "targetMinutes",
                                                 json::parse("9223372036854775808")),
        },
    })),
    WritingScheduleJson::name);

TEST(WritingSchedule, EntryWithoutTargetsWritesThreeKeys) {
    const WritingSchedule entry{"ID", 1, true};
    EXPECT_EQ(test::keysOf(json::encode(entry, json::kStoreOptions)),
              (std::set<std::string>{"enabled", "id", "weekday"}));
}

TEST(WritingSchedule, DefaultWeekIsSevenEnabledDaysWithFreshIdentifiers) {
    const auto week = WritingSchedule::defaultWeek();
    ASSERT_EQ(week.size(), 7u);
    std::set<std::string> ids;
    for (std::size_t i = 0; i < week.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(week[i].weekday, static_cast<std::int64_t>(i + 1));
        EXPECT_TRUE(week[i].enabled);
        EXPECT_EQ(week[i].targetMinutes, std::nullopt);
        EXPECT_EQ(week[i].targetWords, std::nullopt);
        EXPECT_TRUE(isUUIDString(week[i].id));
        ids.insert(week[i].id);
    }
    EXPECT_EQ(ids.size(), 7u);

    // A second call matches in everything but the identifiers, so the lists differ.
    const auto again = WritingSchedule::defaultWeek();
    EXPECT_NE(again, week);
    for (std::size_t i = 0; i < week.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(again[i].id, week[i].id);
        WritingSchedule sameId = again[i];
        sameId.id = week[i].id;
        EXPECT_EQ(sameId, week[i]);
    }
}

TEST(WritingSchedule, EveryFieldTakesPartInEquality) {
    test::expectEachChangeUnequal<WritingSchedule>(
        mondayPlan(),
        {
            {"id", [](WritingSchedule& s) { s.id = "OTHER"; }},
            {"weekday", [](WritingSchedule& s) { s.weekday = 3; }},
            {"enabled", [](WritingSchedule& s) { s.enabled = true; }},
            {"targetMinutes", [](WritingSchedule& s) { s.targetMinutes = 46; }},
            {"targetMinutes absent", [](WritingSchedule& s) { s.targetMinutes.reset(); }},
            {"targetWords absent", [](WritingSchedule& s) { s.targetWords.reset(); }},
        });
}

}  // namespace
}  // namespace lexmoor
