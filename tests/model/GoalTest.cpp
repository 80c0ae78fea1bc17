#include <gtest/gtest.h>

#include <optional>

#include "RecordChecks.h"
#include "model/Goal.h"

namespace lexmoor {
namespace {

using records::RecordJson;

Goal weeklyProjectGoal() {
    return Goal{
        .id = "60A10000-0000-4000-8000-000000000001",
        .projectID = "5D0C7A9E-1111-4222-8333-444455556666",
        .period = GoalPeriod::weekly,
        .metric = GoalMetric::activeMinutes,
        .target = 337.5,
        .startDate = Date(1700000000),
        .endDate = Date(1702592000),
        .enabled = false,
        .createdAt = Date(1699990000),
    };
}

records::JsonShape<Goal> shape() {
    return {
        .full = weeklyProjectGoal(),
        .minimal = Goal{.id = "60A10000-0000-4000-8000-000000000002",
                        .period = GoalPeriod::daily,
                        .metric = GoalMetric::words,
                        .target = 500,
                        .startDate = Date(1700000000),
                        .enabled = true,
                        .createdAt = Date(1700000000)},
        .required = {"id", "period", "metric", "target", "startDate", "enabled", "createdAt"},
        .optional = {"projectID", "endDate"},
        .enums = {"period", "metric"},
    };
}

INSTANTIATE_TEST_SUITE_P(Goal, RecordJson, ::testing::ValuesIn(records::jsonCases(shape())),
                         records::jsonCaseName);

TEST(Goal, IntegerTargetReadsAsNumber) {
    const Goal goal = json::decodeText<Goal>(
        R"({"id":"G","period":"daily","metric":"words","target":500,"startDate":0,)"
        R"("enabled":true,"createdAt":0})");
    EXPECT_EQ(goal.target, 500.0);
    EXPECT_EQ(goal.projectID, std::nullopt);
    EXPECT_EQ(goal.endDate, std::nullopt);
}

TEST(Goal, EqualityCoversEveryField) {
    records::expectEachFieldChangeBreaksEquality<Goal>(
        weeklyProjectGoal(), records::fieldNames(shape()),
        {
            {"id", [](auto& g) { g.id = "60A10000-0000-4000-8000-000000000003"; }},
            {"projectID", [](auto& g) { g.projectID.reset(); }},
            {"period", [](auto& g) { g.period = GoalPeriod::monthly; }},
            {"metric", [](auto& g) { g.metric = GoalMetric::words; }},
            {"target", [](auto& g) { g.target = 337.25; }},
            {"startDate", [](auto& g) { g.startDate = Date(1700000001); }},
            {"endDate", [](auto& g) { g.endDate.reset(); }},
            {"enabled", [](auto& g) { g.enabled = true; }},
            {"createdAt", [](auto& g) { g.createdAt = Date(1699990001); }},
        });
}

}  // namespace
}  // namespace lexmoor
