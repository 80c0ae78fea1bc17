#include <gtest/gtest.h>

#include <set>
#include <string>

#include "RecordChecks.h"
#include "model/Uuid.h"
#include "model/WritingSchedule.h"

namespace lexmoor {
namespace {

using records::RecordJson;

static_assert(records::Hashable<WritingSchedule>);

WritingSchedule mondayPlan() {
    // A target of 0 is a target, distinct from none.
    return WritingSchedule{"0B0F1E67-6B2A-4A0C-9C55-2E0F5B2B7A11", 2, false, 45, 0};
}

records::JsonShape<WritingSchedule> shape() {
    return {
        .full = mondayPlan(),
        .minimal = WritingSchedule{"ID", 1, true},
        .required = {"id", "weekday", "enabled"},
        .optional = {"targetMinutes", "targetWords"},
        .int64s = {"weekday", "targetMinutes", "targetWords"},
        .rejected = {{"enabled", 1}},
    };
}

INSTANTIATE_TEST_SUITE_P(WritingSchedule, RecordJson,
                         ::testing::ValuesIn(records::jsonCases(shape())), records::jsonCaseName);

TEST(WritingSchedule, EntryWithoutTargetsWritesThreeKeys) {
    const WritingSchedule entry{"ID", 1, true};
    EXPECT_EQ(records::keysOf(json::encode(entry, json::kStoreOptions)),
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
    records::expectEachFieldChangeBreaksEquality<WritingSchedule>(
        mondayPlan(), records::fieldNames(shape()),
        {
            {"id", [](WritingSchedule& s) { s.id = "OTHER"; }},
            {"weekday", [](WritingSchedule& s) { s.weekday = 3; }},
            {"enabled", [](WritingSchedule& s) { s.enabled = true; }},
            {"targetMinutes", [](WritingSchedule& s) { s.targetMinutes = 46; }},
            {"targetMinutes", [](WritingSchedule& s) { s.targetMinutes.reset(); }},
            // 0 against absent.
            {"targetWords", [](WritingSchedule& s) { s.targetWords.reset(); }},
        });
}

}  // namespace
}  // namespace lexmoor
