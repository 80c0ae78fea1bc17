#include <gtest/gtest.h>

#include "RecordChecks.h"
#include "model/Milestone.h"

namespace lexmoor {
namespace {

using records::RecordJson;

Milestone firstAct() {
    return Milestone{
        .id = "AB000000-0000-4000-8000-000000000001",
        .projectID = "5D0C7A9E-1111-4222-8333-444455556666",
        .title = "First act",
        .targetValue = 12500.5,
        .metric = GoalMetric::words,
        .completedAt = Date(1710000000),
        .createdAt = Date(1700000000),
    };
}

records::JsonShape<Milestone> shape() {
    return {
        .full = firstAct(),
        .minimal = Milestone{.id = "AB000000-0000-4000-8000-000000000002",
                             .projectID = "5D0C7A9E-1111-4222-8333-444455556666",
                             .title = "Outline",
                             .createdAt = Date(1700000000)},
        .required = {"id", "projectID", "title", "createdAt"},
        .optional = {"targetValue", "metric", "completedAt"},
        .enums = {"metric"},
    };
}

INSTANTIATE_TEST_SUITE_P(Milestone, RecordJson, ::testing::ValuesIn(records::jsonCases(shape())),
                         records::jsonCaseName);

TEST(Milestone, CompletionIsOnlyTheCompletionDate) {
    Milestone doneWithoutTarget = firstAct();
    doneWithoutTarget.targetValue.reset();
    doneWithoutTarget.metric.reset();
    EXPECT_TRUE(doneWithoutTarget.isCompleted());

    Milestone open = firstAct();
    open.targetValue = 0;
    open.completedAt.reset();
    EXPECT_FALSE(open.isCompleted());
}

TEST(Milestone, IntegerTargetReadsAsNumber) {
    json::Value object = json::encode(firstAct(), json::kStoreOptions);
    object["targetValue"] = 500;
    EXPECT_EQ(json::decode<Milestone>(object, json::kStoreOptions).targetValue, 500.0);
}

TEST(Milestone, EqualityCoversEveryField) {
    records::expectEachFieldChangeBreaksEquality<Milestone>(
        firstAct(), records::fieldNames(shape()),
        {
            {"id", [](auto& m) { m.id = "AB000000-0000-4000-8000-000000000003"; }},
            {"projectID", [](auto& m) { m.projectID = "other"; }},
            {"title", [](auto& m) { m.title = "Second act"; }},
            {"targetValue", [](auto& m) { m.targetValue = 12500.25; }},
            {"targetValue", [](auto& m) { m.targetValue.reset(); }},
            {"metric", [](auto& m) { m.metric = GoalMetric::sessions; }},
            {"metric", [](auto& m) { m.metric.reset(); }},
            {"completedAt", [](auto& m) { m.completedAt.reset(); }},
            {"createdAt", [](auto& m) { m.createdAt = Date(1700000000.5); }},
        });
}

}  // namespace
}  // namespace lexmoor
