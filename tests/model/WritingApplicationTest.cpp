#include <gtest/gtest.h>

#include "RecordChecks.h"
#include "model/WritingApplication.h"

namespace lexmoor {
namespace {

using records::RecordJson;

WritingApplication word() {
    return WritingApplication{
        .id = "3F2504E0-4F89-41D3-9A0C-0305E82C3301",
        .bundleIdentifier = "com.microsoft.Word",
        .displayName = "Microsoft Word",
        .iconReference = "word-icon",
        .adapterType = AdapterType::word,
        .category = ApplicationCategory::writing,
        .enabled = true,
        .automaticTrackingEnabled = false,
        .configuration = {{"pollSeconds", "2"}, {"profile", ""}},
        .createdAt = Date(1700000000),
        .updatedAt = Date(1700003600),
    };
}

records::JsonShape<WritingApplication> shape() {
    WritingApplication minimal = word();
    minimal.iconReference.reset();
    // An empty configuration is still written, as {}.
    minimal.configuration.clear();
    return {
        .full = word(),
        .minimal = minimal,
        .required = {"id", "bundleIdentifier", "displayName", "adapterType", "category", "enabled",
                     "automaticTrackingEnabled", "configuration", "createdAt", "updatedAt"},
        .optional = {"iconReference"},
        .enums = {"adapterType", "category"},
        .rejected = {{"configuration", json::parse(R"({"pollSeconds": 2})")},
                     {"configuration", json::parse(R"({"profile": null})")},
                     {"configuration", json::parse(R"(["pollSeconds", "2"])")}},
    };
}

INSTANTIATE_TEST_SUITE_P(WritingApplication, RecordJson,
                         ::testing::ValuesIn(records::jsonCases(shape())), records::jsonCaseName);

TEST(WritingApplication, EmptyConfigurationIsWrittenAsEmptyObject) {
    WritingApplication app = word();
    app.configuration.clear();
    const json::Value object = json::encode(app, json::kStoreOptions);
    EXPECT_EQ(object.at("configuration"), json::Value::object());
    EXPECT_EQ(json::decode<WritingApplication>(object, json::kStoreOptions), app);
}

TEST(WritingApplication, EqualityCoversEveryField) {
    // Pairs added in another order make the same map, so equal records.
    WritingApplication reordered = word();
    reordered.configuration.clear();
    reordered.configuration.emplace("profile", "");
    reordered.configuration.emplace("pollSeconds", "2");
    EXPECT_EQ(reordered, word());

    records::expectEachFieldChangeBreaksEquality<WritingApplication>(
        word(), records::fieldNames(shape()),
        {
            {"id", [](auto& a) { a.id = "3F2504E0-4F89-41D3-9A0C-0305E82C3302"; }},
            {"bundleIdentifier", [](auto& a) { a.bundleIdentifier = "com.apple.iWork.Pages"; }},
            {"displayName", [](auto& a) { a.displayName = "Word"; }},
            {"iconReference", [](auto& a) { a.iconReference.reset(); }},
            {"iconReference", [](auto& a) { a.iconReference = ""; }},
            {"adapterType", [](auto& a) { a.adapterType = AdapterType::generic; }},
            {"category", [](auto& a) { a.category = ApplicationCategory::research; }},
            {"enabled", [](auto& a) { a.enabled = false; }},
            {"automaticTrackingEnabled", [](auto& a) { a.automaticTrackingEnabled = true; }},
            {"configuration", [](auto& a) { a.configuration["profile"] = "x"; }},
            {"configuration", [](auto& a) { a.configuration.erase("profile"); }},
            {"createdAt", [](auto& a) { a.createdAt = a.createdAt + 0.5; }},
            {"updatedAt", [](auto& a) { a.updatedAt = a.updatedAt + 1; }},
        });
}

}  // namespace
}  // namespace lexmoor
