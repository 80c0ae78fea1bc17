#include <gtest/gtest.h>

#include <string>

#include "RecordChecks.h"
#include "model/AssociationRule.h"

namespace lexmoor {
namespace {

using RuleType = AssociationRule::RuleType;
using records::RecordJson;

static_assert(records::Hashable<AssociationRule>);

AssociationRule folderRule() {
    return AssociationRule{"5A1C7E0B-2F55-4E39-8D3C-6A8F1C2D3E4F",
                           "9D2B6C1A-0E4F-4B7A-A1C3-5E6F7A8B9C0D", RuleType::folderPath,
                           "/home/writer/Novel", Date(1'700'000'000)};
}

records::JsonShape<AssociationRule> shape() {
    return {
        .full = folderRule(),
        // Every field is required.
        .minimal = folderRule(),
        .required = {"id", "projectID", "type", "value", "createdAt"},
        .enums = {"type"},
        .rejected =
            {
                // A prefix of a stored value is not that value.
                {"type", "folder"},
                {"createdAt", true},
            },
        .edits =
            {
                // Another known type reads as that type.
                {"otherType", [](json::Value& object) { object["type"] = "applicationProject"; },
                 [](AssociationRule& rule) { rule.type = RuleType::applicationProject; }},
            },
    };
}

INSTANTIATE_TEST_SUITE_P(AssociationRule, RecordJson,
                         ::testing::ValuesIn(records::jsonCases(shape())), records::jsonCaseName);

TEST(AssociationRule, DateTakesTheCodersForm) {
    const AssociationRule rule = folderRule();
    EXPECT_EQ(json::encode(rule, json::kStoreOptions)["createdAt"], json::Value(1'700'000'000.0));
    EXPECT_EQ(json::encode(rule, json::kFileOptions)["createdAt"],
              json::Value("2023-11-14T22:13:20Z"));
}

TEST(AssociationRule, RuleTypeConvertsOnlyFromItsExactString) {
    const std::pair<RuleType, std::string_view> rows[] = {
        {RuleType::folderPath, "folderPath"},
        {RuleType::filePath, "filePath"},
        {RuleType::documentName, "documentName"},
        {RuleType::applicationProject, "applicationProject"},
    };
    const auto cases = allCases<RuleType>();
    ASSERT_EQ(cases.size(), std::size(rows));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(rows[i].second);
        EXPECT_EQ(cases[i], rows[i].first);
        EXPECT_EQ(rawValue(rows[i].first), rows[i].second);
        EXPECT_EQ(enumFromRaw<RuleType>(rows[i].second), rows[i].first);
    }
    EXPECT_EQ(enumFromRaw<RuleType>("folderpath"), std::nullopt);
    EXPECT_EQ(enumFromRaw<RuleType>("FolderPath"), std::nullopt);
}

TEST(AssociationRule, EveryFieldTakesPartInEquality) {
    records::expectEachFieldChangeBreaksEquality<AssociationRule>(
        folderRule(), records::fieldNames(shape()),
        {
            {"id", [](AssociationRule& r) { r.id = "OTHER"; }},
            {"projectID", [](AssociationRule& r) { r.projectID = "OTHER"; }},
            {"type", [](AssociationRule& r) { r.type = RuleType::filePath; }},
            {"value", [](AssociationRule& r) { r.value = "/home/writer/Novel/"; }},
            {"createdAt", [](AssociationRule& r) { r.createdAt = r.createdAt + 0.5; }},
        });
}

}  // namespace
}  // namespace lexmoor
